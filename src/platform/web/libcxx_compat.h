// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Debian's emscripten (3.1.6) ships a libc++ without std::bit_cast; the
// compiler's builtin is what libc++ itself uses for it. Included before
// every source of the page build, nowhere else.
#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
