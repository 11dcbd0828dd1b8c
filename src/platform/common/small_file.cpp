// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/small_file.h"

#include "platform/common/messages.h"

namespace taxameter {

namespace {

// Writes no more than the bit layout: nothing is checked here, so the caller must keep surrogates
// and codes above U+10FFFF out.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        // Four bits, then two groups of six: U+20AC becomes e2 82 ac.
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

std::string utf8OfUtf16(std::string_view bytes, bool littleEndFirst) {
    constexpr char32_t replacement = 0xfffd;
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return littleEndFirst ? first | (second << 8) : (first << 8) | second;
    };
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t code = unit(i);
        // A high surrogate is paired only if both bytes of the next unit are there, since unit()
        // reads without a bounds check.
        if (code >= 0xd800 && code < 0xdc00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xdc00 && low < 0xe000) {
                // d83d de00 gives 0x10000 + (0x3d << 10) + 0x200 = 0x1f600.
                appendUtf8(out, 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00));
                i += 2;
                continue;
            }
        }
        // An unpaired surrogate uses up only its own two bytes, so the unit after it is still
        // decoded for itself.
        appendUtf8(out, code >= 0xd800 && code < 0xe000 ? replacement : code);
    }
    // The loop takes whole pairs, so a byte is left here only when the length is odd.
    if (i < bytes.size()) appendUtf8(out, replacement);
    return out;
}

}  // namespace

std::string textOfFileBytes(std::string_view bytes) {
    if (bytes.starts_with("\xef\xbb\xbf")) return std::string(bytes.substr(3));
    if (bytes.starts_with("\xff\xfe")) return utf8OfUtf16(bytes.substr(2), true);
    if (bytes.starts_with("\xfe\xff")) return utf8OfUtf16(bytes.substr(2), false);
    return std::string(bytes);
}

SmallFile refusedFile(std::string reason) { return {SmallFile::Outcome::refused, {}, std::move(reason)}; }

SmallFile smallFileOf(std::string bytes, std::size_t bound) {
    // The bound counts the bytes as read, before conversion: UTF-16 text may grow, as two bytes
    // can become three in UTF-8.
    if (bytes.size() > bound) return refusedFile(tooLargeRefusal(bound));
    return {SmallFile::Outcome::text, textOfFileBytes(bytes), {}};
}

std::string tooLargeRefusal(std::size_t bound) {
    // Whole kB, rounded down: 65536 gives "64".
    return filled(translated("is larger than %s kB"), {std::to_string(bound / 1024)});
}

}  // namespace taxameter
