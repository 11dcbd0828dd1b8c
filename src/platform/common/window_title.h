// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window's title: the program's name, and after a dash what the meter
// shows (the amount, "Pause", the final total, an error report), so that
// task bars and screen readers can tell the cost.
#include <string>
#include <string_view>

namespace taxameter {

struct WindowTitle {
    std::string utf8;    // "Sitzungstaxameter – 0044,27 DM"
    std::string latin1;  // "Sitzungstaxameter - 0044,27 DM"
};

// `caption` is code page 437 text; empty gives the name alone. Characters
// that Latin-1 lacks become "-" there.
WindowTitle windowTitleFor(std::string_view caption);

}  // namespace taxameter
