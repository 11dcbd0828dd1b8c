// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/echo.h"

#include <cstdint>
#include <cstdio>

namespace taxameter {

namespace {

// Counted in characters of the value, not in bytes or columns written: an escaped byte counts as
// one although it prints as up to four.
constexpr int longestEcho = 80;

// The length of the UTF-8 sequence at `at`, or 0 when it is none (a lone
// continuation byte, a cut or overlong sequence, a surrogate, past U+10FFFF).
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    std::uint32_t code = 0;
    // C0 and C1 are left out because they could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    // The lead byte alone does not settle the range: E0 80 80 decodes to 0 and F4 90 80 80 to
    // 0x110000, and both are refused here.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF))) return 0;
    if (code >= 0xD800 && code <= 0xDFFF) return 0;
    // C1 control characters move terminals too.
    if (code >= 0x80 && code < 0xA0) return 0;
    return length;
}

void escape(std::string& out, std::uint8_t byte) {
    // Exactly a backslash, "x", two digits and the terminating zero.
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", byte);
    out += hex;
}

}  // namespace

std::string echoed(std::string_view value) {
    std::string out;
    int characters = 0;
    for (std::size_t at = 0; at < value.size();) {
        // Tested only while input remains, so a value of exactly 80 characters gets no ellipsis.
        if (characters == longestEcho) {
            out += "\u2026";
            break;
        }
        const auto byte = static_cast<std::uint8_t>(value[at]);
        // Must precede the control range below, which would write it as \x1b.
        if (byte == 0x1B) {
            out += "\\e";
            ++at;
        } else if (byte < 0x20 || byte == 0x7F) {
            escape(out, byte);
            ++at;
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++at;
        } else if (const std::size_t length = utf8Length(value, at); length > 0) {
            out.append(value.substr(at, length));
            at += length;
        } else {
            // Only this one byte is consumed, and the next is judged afresh. C2 9B, a C1 control,
            // comes out as \xc2\x9b and counts as two characters.
            escape(out, byte);
            ++at;
        }
        ++characters;
    }
    return out;
}

}  // namespace taxameter
