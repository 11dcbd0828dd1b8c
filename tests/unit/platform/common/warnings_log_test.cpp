// SPDX-License-Identifier: GPL-2.0-or-later
// The start's warnings kept for a user without a terminal: where the log
// goes, that a start removes the last one, and that it is written only as a
// regular file, never through a link nor into a FIFO. (ctest's standard
// error is no terminal, so the log is active here.)
#include "platform/common/warnings_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace taxameter {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WarningsLog, WhereItIs) {
    EXPECT_EQ(warningsLogPath("/s", "/home/u"), "/s/taxameter/warnings.log");
    EXPECT_EQ(warningsLogPath(nullptr, "/home/u"), "/home/u/.local/state/taxameter/warnings.log");
}

TEST(WarningsLog, EachStartWritesItAnewOnlyIntoARegularFile) {
    ASSERT_EQ(::isatty(STDERR_FILENO), 0) << "the test needs a standard error that is no terminal";
    const fs::path state = fs::temp_directory_path() / ("warnings_log_test." + std::to_string(::getpid()));
    fs::remove_all(state);
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    const fs::path log = state / "taxameter" / "warnings.log";

    WarningsLog first;
    first.keep("taxameter: one\n");
    first.keep("taxameter: two\n");
    EXPECT_EQ(contents(log), "taxameter: one\ntaxameter: two\n") << "folders made, lines appended";
    EXPECT_EQ(fs::status(log).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    WarningsLog quiet;
    EXPECT_FALSE(fs::exists(log)) << "a start removes the last start's log";

    const fs::path elsewhere = state / "elsewhere";
    fs::create_symlink(elsewhere, log);
    quiet.keep("taxameter: through a link\n");
    EXPECT_FALSE(fs::exists(elsewhere)) << "nothing is written through a link";
    fs::remove(log);

    ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
    quiet.keep("taxameter: into a FIFO nobody reads\n");  // returns at once, writes nothing
    EXPECT_TRUE(fs::is_fifo(log));

    ::unsetenv("XDG_STATE_HOME");
    fs::remove_all(state);
}

}  // namespace
}  // namespace taxameter
