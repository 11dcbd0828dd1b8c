// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A failed print in plain words: one line under the error report, German
// on the screen (the meter's language), and in the user's language on
// standard error.
#include <string_view>

#include "platform/printer_port.h"

namespace taxameter {

struct TroubleLine {
    const char* english;  // ASCII; the message catalogue has it in German
    const char* german;   // code page 437, at most 80 characters
};

// The line for a trouble; for none, a line that says only that printing
// failed.
TroubleLine troubleLine(PrinterTrouble trouble);

// The window's hint under the report.
inline constexpr std::string_view closingHint = "Eine Taste schlie\xE1t das Fenster.";

}  // namespace taxameter
