// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/draw/command_reader.h"

namespace taxameter {

namespace {

constexpr unsigned largestUnsigned = 65535;
constexpr int largestSigned = 32767;
// Digits beyond this are still read but cannot bring a number back in range.
constexpr unsigned long saturation = 1000000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Needs a character left: the index is not checked, so callers test atEnd first.
char peek(const CommandReader& reader) { return reader.text[reader.position]; }

// The run of digits at the read position, or nullopt when there is none.
std::optional<unsigned long> readDigits(CommandReader& reader) {
    if (atEnd(reader) || !isDigit(peek(reader))) return std::nullopt;
    unsigned long value = 0;
    while (!atEnd(reader) && isDigit(peek(reader))) {
        value = value * 10 + static_cast<unsigned long>(takeCharacter(reader) - '0');
        // Clamping at each digit keeps the next product within 10000009, so no run of digits can
        // overflow. "70000000" reaches 7000000, drops to 1000000, and the last digit gives
        // 10000000, clamped again: still above both limits.
        if (value > saturation) value = saturation;
    }
    return value;
}

}  // namespace

bool atEnd(const CommandReader& reader) { return reader.position >= reader.text.size(); }

std::size_t remaining(const CommandReader& reader) {
    // The atEnd test keeps the unsigned subtraction from wrapping should the position lie past the
    // end.
    return atEnd(reader) ? 0 : reader.text.size() - reader.position;
}

char takeCharacter(CommandReader& reader) { return reader.text[reader.position++]; }

void skipBlanks(CommandReader& reader) {
    while (!atEnd(reader) && isBlank(peek(reader))) ++reader.position;
}

void skipSeparators(CommandReader& reader) {
    while (!atEnd(reader) && (isBlank(peek(reader)) || peek(reader) == ',' || peek(reader) == ';')) {
        ++reader.position;
    }
}

bool takeIf(CommandReader& reader, char wanted) {
    skipBlanks(reader);
    // The blanks skipped above stay consumed even when the answer is false.
    if (atEnd(reader) || peek(reader) != wanted) return false;
    ++reader.position;
    return true;
}

std::optional<unsigned> readUnsigned(CommandReader& reader) {
    skipBlanks(reader);
    const auto digits = readDigits(reader);
    if (!digits || *digits > largestUnsigned) return std::nullopt;
    return static_cast<unsigned>(*digits);
}

std::optional<SignedNumber> readSigned(CommandReader& reader) {
    skipBlanks(reader);
    bool negative = false;
    bool explicitSign = false;
    if (!atEnd(reader) && (peek(reader) == '+' || peek(reader) == '-')) {
        // The sign is taken before a digit is known to follow, and blanks after it are not
        // skipped: "- 5" is missing and leaves " 5" unread.
        negative = takeCharacter(reader) == '-';
        explicitSign = true;
    }
    const auto digits = readDigits(reader);
    // The limit applies to the magnitude before the sign, so -32768 is missing too.
    if (!digits || *digits > static_cast<unsigned long>(largestSigned)) return std::nullopt;
    const int magnitude = static_cast<int>(*digits);
    // The sign is reported apart from the value because "-0" yields plain 0, yet still makes M's
    // pair relative.
    return SignedNumber{negative ? -magnitude : magnitude, explicitSign};
}

}  // namespace taxameter
