// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix/descriptor_room.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace taxameter {

std::optional<std::string> descriptorShortage(int wanted) {
    std::vector<int> opened;
    int error = 0;
    while (static_cast<int>(opened.size()) < wanted) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        // Kept at once, since the close calls below may overwrite errno.
        if (fd < 0) {
            error = errno;
            break;
        }
        opened.push_back(fd);
    }
    // Given back before the message is built, on success and failure alike.
    for (const int fd : opened) ::close(fd);
    // Only a full process table (EMFILE) or system table (ENFILE) counts as a shortage; another
    // failure, such as a missing /dev/null, returns null too.
    if (error != EMFILE && error != ENFILE) return std::nullopt;
    const int free = static_cast<int>(opened.size());
    std::string reason = "only " + std::to_string(free) + (free == 1 ? " file descriptor is" : " file descriptors are") +
                         " free";
    rlimit limit{};
    // The limit is the process's own, so it explains EMFILE but not ENFILE.
    if (error == EMFILE && ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        reason += " of " + std::to_string(limit.rlim_cur);
    }
    return reason + " (" + std::strerror(error) + ")";
}

}  // namespace taxameter
