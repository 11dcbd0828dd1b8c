// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/warnings_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/common/host_settings.h"

namespace taxameter {

namespace {

// The folders of `path` up to its last one, each made (for the user only)
// where it is missing.
void makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (::mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return;
    }
}

}  // namespace

std::string warningsLogPath(const char* xdgStateHome, const char* home) {
    return xdgFilePath(xdgStateHome, home, ".local/state", "taxameter/warnings.log");
}

WarningsLog::WarningsLog() {
    if (::isatty(STDERR_FILENO) != 0) return;
    path_ = warningsLogPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    if (!path_.empty()) ::unlink(path_.c_str());
}

void WarningsLog::keep(std::string_view lines) {
    if (path_.empty() || lines.empty()) return;
    makeFolders(path_);
    // Never through a link, never waiting on a FIFO, only into a file.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        while (!lines.empty()) {
            const ssize_t written = ::write(fd, lines.data(), lines.size());
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) break;
            lines.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    ::close(fd);
}

}  // namespace taxameter
