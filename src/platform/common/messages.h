// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's messages in the user's language: written in English here,
// German (and any other language) from the message catalogue installed
// beside the program. The meter's own screen and paper stay German; this is
// for standard output and standard error.
#include <initializer_list>
#include <string>
#include <string_view>

namespace taxameter {

// The catalogue's domain and its file, LOCALEDIR/LANG/LC_MESSAGES/taxameter.mo.
inline constexpr const char* messageDomain = "taxameter";

// Chooses the messages' language once, at start, from LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG as every program does. A locale that is not
// installed (LANG=de_DE.UTF-8 on a machine without it) still gives its
// language: the messages need no locale data, only the catalogue. The
// catalogue is looked for in share/locale beside the program's folder (the
// build tree, a moved installation), then in the folder it was installed to.
// The character type becomes UTF-8 (C.UTF-8), so that the C library's own
// messages (strerror) keep their umlauts; numbers stay the C locale's.
void chooseMessageLanguage();

// Marks a message that is translated later, where it is used.
constexpr const char* forTranslation(const char* english) { return english; }

// The message in the chosen language (UTF-8), or `english` itself.
const char* translated(const char* english);

// `pattern` with each "%s" replaced by the next of `values`, in order.
//   filled("%s: %s", {"a", "b"}) -> "a: b"
std::string filled(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace taxameter
