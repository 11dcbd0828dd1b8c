// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A value from outside (a setting, a path) as it is shown on standard
// error: one line that cannot move the terminal's cursor or change its
// colours, however the value was made.
//   "file:/tmp/x"      -> "file:/tmp/x"
//   "a\nb"             -> "a\x0ab"        "\x1b[31m" -> "\e[31m"
//   "Drucker B\xc3\xbcro" -> "Drucker Büro" (valid UTF-8 stays)
//   "\xff"             -> "\xff"           (a byte that is no UTF-8)
//   90 characters      -> the first 80 and "…"
#include <string>
#include <string_view>

namespace taxameter {

std::string echoed(std::string_view value);

}  // namespace taxameter
