// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one string type of the program: a byte string of code page 437
// characters, 0 to 8,174 bytes long. Texts are values; std::string copies on
// assignment, which is exactly the semantics we need.
#include <cstddef>
#include <string>
#include <string_view>

namespace taxameter {

using Text = std::string;

inline constexpr std::size_t maxTextLength = 8174;

// Raises error 15 ("string too long") when a result would pass the limit.
// Every operation that builds a text from parts ends with this check.
void checkTextLength(std::size_t length);

// Concatenation that keeps the limit.
Text joinTexts(std::string_view a, std::string_view b);

}  // namespace taxameter
