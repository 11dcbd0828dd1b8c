// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/cp437.h"

#include <array>

namespace taxameter {

namespace {

// Converts text between code page 437 bytes and UTF-8 in both directions, with this one table
// behind both. Codes below 128 equal their Unicode values, so the table holds only the upper half:
// position i stands for code 128 + i. Towards UTF-8 a byte indexes the table and the result is
// encoded; the other way a decoder takes one character off the front of the text and the table is
// searched for it. Nothing is kept between calls.
constexpr std::array<char32_t, 128> upperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Three bytes are the longest form written, which is enough because the table's values all lie
// below 0x10000. U+2500 becomes E2 94 80.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t code) {
    return code < 128 ? static_cast<char32_t>(code) : upperHalf[code - 128U];
}

std::optional<std::uint8_t> unicodeToCp437(char32_t character) {
    if (character < 128) return static_cast<std::uint8_t>(character);
    for (std::size_t i = 0; i < upperHalf.size(); ++i) {
        if (upperHalf[i] == character) return static_cast<std::uint8_t>(128 + i);
    }
    return std::nullopt;
}

std::string cp437ToUtf8(std::string_view bytes) {
    std::string out;
    // A lower bound only: characters from the upper half take two or three bytes each, so the
    // string may still grow.
    out.reserve(bytes.size());
    for (const char byte : bytes) appendUtf8(out, cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    return out;
}

namespace {

// The first character of `utf8` and its length in bytes; none (length 1)
// when it is malformed.
std::optional<char32_t> decodeUtf8(std::string_view utf8, std::size_t& length) {
    // Set before the checks, so that a failed decode makes utf8ToCp437 step over one byte and try
    // again at the next.
    length = 1;
    if (utf8.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    std::size_t size = 0;
    char32_t c = 0;
    if (lead < 0x80) return lead;
    if ((lead & 0xE0) == 0xC0) {
        size = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        size = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        size = 4;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text counts as malformed; this also keeps the loop
    // below within the view.
    if (utf8.size() < size) return std::nullopt;
    for (std::size_t i = 1; i < size; ++i) {
        const auto next = static_cast<unsigned char>(utf8[i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    // The full length is reported only once the continuation bytes have proved good. In C3 41 the
    // second byte is none, so C3 alone becomes "?" and the "A" is kept.
    length = size;
    return c;
}

}  // namespace

std::optional<char32_t> firstUtf8Character(std::string_view utf8) {
    std::size_t length = 0;
    return decodeUtf8(utf8, length);
}

std::string utf8ToCp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        std::size_t length = 0;
        const std::optional<char32_t> c = decodeUtf8(utf8, length);
        const std::optional<std::uint8_t> code = c ? unicodeToCp437(*c) : std::nullopt;
        // An empty `c` compares unequal to the ellipsis, so malformed input takes the "?" branch.
        if (!code && c == U'\u2026') {
            out += "...";
        } else {
            out.push_back(static_cast<char>(code.value_or('?')));
        }
        // The length is at least 1 and at most what is left, so the loop ends and the view is not
        // overrun.
        utf8.remove_prefix(length);
    }
    return out;
}

}  // namespace taxameter
