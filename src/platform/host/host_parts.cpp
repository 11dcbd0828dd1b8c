// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/host_parts.h"

#include <cstdio>

namespace taxameter {

// Writes exactly the view's bytes, needing no terminating zero, and flushes them at once.
void WindowSystem::writeText(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

}  // namespace taxameter
