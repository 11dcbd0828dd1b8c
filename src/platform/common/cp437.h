// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Code page 437 and Unicode.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace taxameter {

// The character that a code 128..255 stands for; codes below 128 are ASCII.
char32_t cp437ToUnicode(std::uint8_t code);
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

// Bytes below 128 pass unchanged (control characters stay control
// characters); 128..255 become their UTF-8 characters (196 -> U+2500).
std::string cp437ToUtf8(std::string_view bytes);

// The reverse, for texts of the system (file names, its error messages)
// shown where code page 437 is expected: a character that code page 437
// lacks, or a malformed byte, becomes "?". The ellipsis that ends a cut
// echo becomes three full stops, so that a cut still reads as one
// ("…" -> "...").
std::string utf8ToCp437(std::string_view utf8);

// The first character of a UTF-8 text, or none when it is malformed.
std::optional<char32_t> firstUtf8Character(std::string_view utf8);

}  // namespace taxameter
