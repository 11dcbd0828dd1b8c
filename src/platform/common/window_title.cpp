// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/window_title.h"

#include "platform/common/cp437.h"

namespace taxameter {

namespace {

// Builds one title in two encodings from the program's name and the caption, which is converted
// whole for UTF-8 and character by character for Latin-1.
constexpr std::string_view programName = "Sitzungstaxameter";
constexpr std::string_view dashUtf8 = " \xE2\x80\x93 ";  // an en dash between blanks

}  // namespace

WindowTitle windowTitleFor(std::string_view caption) {
    WindowTitle title{std::string(programName), std::string(programName)};
    if (caption.empty()) return title;
    title.utf8 += dashUtf8;
    title.utf8 += cp437ToUtf8(caption);
    title.latin1 += " - ";
    for (const char c : caption) {
        // Without the unsigned cast, codes from 128 up would be negative where char is signed.
        const char32_t character = cp437ToUnicode(static_cast<std::uint8_t>(c));
        title.latin1 += character < 256 ? static_cast<char>(character) : '-';
    }
    return title;
}

}  // namespace taxameter
