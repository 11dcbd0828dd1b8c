// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Checks that guard memory, on in every build. A failing one is a fault of
// this program, never of its input: it writes what broke to standard error
// and aborts, before anything is written past the end of a buffer.

namespace taxameter {

[[noreturn]] void brokenInvariant(const char* what);

inline void checkInvariant(bool holds, const char* what) {
    if (!holds) [[unlikely]] brokenInvariant(what);
}

}  // namespace taxameter
