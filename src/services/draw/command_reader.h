// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading one command string: blanks, separators, letters and numbers.
// Internal to the draw service.
#include <cstddef>
#include <optional>
#include <string_view>

namespace taxameter {

struct SignedNumber {
    int value;
    // Written with "+" or "-": makes M's pair a relative move.
    bool explicitSign;
};

struct CommandReader {
    std::string_view text;
    std::size_t position = 0;
};

bool atEnd(const CommandReader& reader);
std::size_t remaining(const CommandReader& reader);
char takeCharacter(CommandReader& reader);

// Spaces, tabs and line feeds.
void skipBlanks(CommandReader& reader);
// Blanks, commas and semicolons: what may stand between two commands.
void skipSeparators(CommandReader& reader);
// After blanks: true and consumed when the next character is `wanted`.
bool takeIf(CommandReader& reader, char wanted);

// After blanks, digits only. Missing (nullopt) without a digit or above
// 65535; the digits are consumed either way.
//   "12c" -> 12, "70000" -> missing, "+1" -> missing
std::optional<unsigned> readUnsigned(CommandReader& reader);

// After blanks, one optional sign, then digits. Missing without a digit (a
// lone sign is consumed) or outside -32767..32767.
//   "-5" -> -5, "+7" -> 7 (explicit sign), "-" -> missing, "40000" -> missing
std::optional<SignedNumber> readSigned(CommandReader& reader);

}  // namespace taxameter
