// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The text display after a run-time error, in the window.
//
// A desktop user who started the meter from a menu sees no terminal. So in
// a run that has shown the graphics screen, the window stays after the
// error (or opens again, when the error came after the screen had been
// closed) and shows the text display as the report leaves it: the report
// line in light grey on black in the first row; after a printer error the
// reason in plain German words in the second and the report that could not
// be printed from the third row on, so that its figures can be copied
// down; then "Eine Taste schließt das Fenster." (in the third row when
// there is nothing else). The window title says the report
// line too. A key, the close button, the break key or a signal to end
// closes the window. A display that was lost shows nothing, and neither
// does a host whose terminal is in view anyway (the browser page).
#include <span>
#include <string_view>

#include "services/screen/console.h"
#include "services/text/text.h"

namespace taxameter {

// `reason`: code page 437, empty for none.
void showErrorScreen(Console console, std::string_view reportLine, std::string_view reason,
                     std::span<const Text> unprinted);

}  // namespace taxameter
