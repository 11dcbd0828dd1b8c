// SPDX-License-Identifier: GPL-2.0-or-later
// Small files read whole without waiting and within their bound, and their
// text as UTF-8 whatever byte order mark it starts with.
#include "platform/common/small_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace taxameter::testing {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// Each case feeds raw bytes to textOfFileBytes and compares whole strings, so a NUL or a stray
// mark left in the result fails it.
TEST(SmallFileText, ByteOrderMarksAreTakenOffAndUtf16BecomesUtf8) {
    struct Case {
        std::string bytes, text;
    };
    // The s suffix keeps embedded NULs, where a plain literal would end at the first one. Literals
    // are split after \xfe because a hex escape would swallow a following hex digit such as the a.
    // In the surrogate pair, 3d d8 00 de is D83D DE00 in little-endian order, which is U+1F600 and
    // four bytes in UTF-8.
    const Case cases[] = {
        {"printer = x\n", "printer = x\n"},
        {"\xef\xbb\xbfprinter = x\n", "printer = x\n"},
        {"\xff\xfe" "p\0=\0\xfc\0\n\0"s, "p=\xc3\xbc\n"},
        {"\xfe\xff" "\0p\0=\x20\xac"s, "p=\xe2\x82\xac"},
        {"\xff\xfe" "\x3d\xd8\x00\xde"s, "\xf0\x9f\x98\x80"},          // a surrogate pair
        {"\xff\xfe" "\x3d\xd8" "a\0"s, "\xef\xbf\xbd" "a"},            // a high surrogate alone
        {"\xff\xfe" "\x00\xdc"s, "\xef\xbf\xbd"},                      // a low surrogate alone
        {"\xff\xfe" "a\0b"s, "a\xef\xbf\xbd"},                         // a last odd byte
        {"\xff\xfe"s, ""},
        {"a\0b"s, "a\0b"s},                                             // no mark: the bytes as they are
    };
    for (const Case& c : cases) EXPECT_EQ(textOfFileBytes(c.bytes), c.text) << ::testing::PrintToString(c.bytes);
}

class SmallFileRead : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the tests of this fixture out of each other's folders.
        folder_ = fs::temp_directory_path() / ("small_file_test." + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run stopped before TearDown may leave its folder behind, and mkfifo would fail on a
        // FIFO that already exists.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The temporary stream is closed at the end of its statement, so the bytes are on file before
    // the path is returned. Binary mode keeps Windows from lengthening each \n to \r\n.
    std::string write(const std::string& name, const std::string& bytes) {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path folder_;
};

TEST_F(SmallFileRead, RegularFilesUpToTheBoundAreRead) {
    const SmallFile file = readSmallFile(write("a.conf", "\xef\xbb\xbfscale = 2\n"), 64);
    EXPECT_EQ(file.outcome, SmallFile::Outcome::text);
    EXPECT_EQ(file.text, "scale = 2\n");
    // The bound is inclusive: 64 bytes pass a bound of 64.
    EXPECT_EQ(readSmallFile(write("full.conf", std::string(64, 'x')), 64).text, std::string(64, 'x'));
    // An empty file counts as text, not as missing.
    EXPECT_EQ(readSmallFile(write("empty.conf", ""), 64).outcome, SmallFile::Outcome::text);
}

TEST_F(SmallFileRead, WhatIsNotReadAndWhy) {
    fs::create_directory(folder_ / "folder");
    struct Case {
        std::string path;
        SmallFile::Outcome outcome;
        std::string refusal;
    };
    // A missing file carries no refusal, even when its folder is missing too. The large file is
    // one byte over the bound.
    std::vector<Case> cases = {
        {(folder_ / "none.conf").string(), SmallFile::Outcome::missing, ""},
        {(folder_ / "nofolder" / "none.conf").string(), SmallFile::Outcome::missing, ""},
        {(folder_ / "folder").string(), SmallFile::Outcome::refused, "is a folder, not a file"},
        {write("large.conf", std::string(settingsFileBound + 1, '#')), SmallFile::Outcome::refused,
         "is larger than 64 kB"},
    };
#ifndef _WIN32
    const std::string fifo = (folder_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // nobody writes it: a blocking open would never return
    cases.push_back({fifo, SmallFile::Outcome::refused, "is a FIFO, not a file"});
    // This device never reaches an end of file.
    cases.push_back({"/dev/zero", SmallFile::Outcome::refused, "is a device, not a file"});
    // Root may read a file whatever its mode, so the case would fail there.
    if (::geteuid() != 0) {
        const std::string locked = write("locked.conf", "scale = 2\n");
        ::chmod(locked.c_str(), 0);
        cases.push_back({locked, SmallFile::Outcome::refused, "cannot be read (Permission denied)"});
    }
#endif
    for (const Case& c : cases) {
        const SmallFile file = readSmallFile(c.path, settingsFileBound);
        EXPECT_EQ(file.outcome, c.outcome) << c.path;
        EXPECT_EQ(file.refusal, c.refusal) << c.path;
        // A refused file must not hand over a part of its text.
        EXPECT_EQ(file.text, "") << c.path;
    }
}

}  // namespace
}  // namespace taxameter::testing
