// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Whether the process can still open file descriptors. A process started
// with too few (ulimit -n) cannot reach its display; the libraries behind
// SDL then fail with words of their own ("no display", or a complaint on
// standard error), and the user should learn the cause instead.
#include <optional>
#include <string>

namespace taxameter {

// Null when `wanted` more descriptors can be opened now; else the reason,
// such as "only 1 file descriptor is free of 5 (Too many open files)".
// Opens and closes /dev/null to find out.
std::optional<std::string> descriptorShortage(int wanted);

}  // namespace taxameter
