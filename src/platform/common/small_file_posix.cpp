// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a small file on a POSIX system. The path is looked at before it
// is opened, so that a device is never opened (opening one can itself do
// something: rewind a tape, raise a serial line); it is opened without
// blocking, so that a FIFO that took the file's place meanwhile cannot
// hold the open, and looked at once more through the descriptor.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/common/messages.h"
#include "platform/common/small_file.h"

namespace taxameter {

namespace {

SmallFile unreadable(int error) {
    if (error == ENOENT) return {};
    return refusedFile(filled(translated("cannot be read (%s)"), {std::strerror(error)}));
}

// Why a file of this kind is not read; empty for a regular file.
std::string kindRefusal(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return {};
    if (S_ISDIR(info.st_mode)) return translated("is a folder, not a file");
    if (S_ISFIFO(info.st_mode)) return translated("is a FIFO, not a file");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return translated("is a device, not a file");
    return translated("is not a regular file");
}

}  // namespace

SmallFile readSmallFile(const std::string& path, std::size_t bound) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return unreadable(errno);
    if (std::string why = kindRefusal(info); !why.empty()) return refusedFile(std::move(why));
    if (static_cast<unsigned long long>(info.st_size) > bound) return refusedFile(tooLargeRefusal(bound));
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return unreadable(errno);
    SmallFile file;
    if (::fstat(fd, &info) != 0) {
        file = unreadable(errno);
    } else if (std::string why = kindRefusal(info); !why.empty()) {
        file = refusedFile(std::move(why));
    } else {
        // One byte more than the bound tells a file that grew meanwhile.
        std::string bytes(bound + 1, '\0');
        std::size_t got = 0;
        int error = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n > 0) {
                got += static_cast<std::size_t>(n);
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                error = errno;
                break;
            }
        }
        if (error != 0) {
            file = unreadable(error);
        } else {
            bytes.resize(got);
            file = smallFileOf(std::move(bytes), bound);
        }
    }
    ::close(fd);
    return file;
}

}  // namespace taxameter
