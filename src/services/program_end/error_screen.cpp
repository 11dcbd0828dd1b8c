// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/program_end/error_screen.h"

#include <algorithm>
#include <string>

#include "services/program_end/printer_trouble.h"
#include "services/screen/screen.h"

namespace taxameter {

namespace {

// Shows the outcome of a failed run in the graphics window and holds it until the user or the host
// ends the wait. showErrorScreen reopens the window if needed, resets the display, writes the rows
// from top to bottom through writeRow, and finally closes the window and returns the state to text
// mode.
constexpr int reportColour = 7;
// The text display's 25 rows hold it all: the report line, the reason,
// the 22 lines and the hint.
constexpr int reasonRow = 2;
constexpr int firstUnprintedRow = 3;

void writeRow(Console console, int row, std::string_view text) {
    // Rows below the display are dropped, and longer text is cut to the row's width.
    if (row > textModeRows) return;
    moveCursor(console.screen, row, 1);
    writeCharacters(console, text.substr(0, textColumns));
}

}  // namespace

void showErrorScreen(Console console, std::string_view reportLine, std::string_view reason,
                     std::span<const Text> unprinted) {
    ScreenState& screen = console.screen;
    Platform& host = console.host;
    if (!screen.graphicsUsed || host.terminalInView() || !host.displayLost().empty()) return;
    if (screen.mode != ScreenMode::graphics640x480) {
        std::string whyNot;
        if (!host.openGraphics(whyNot)) return;
        // Set only once the window is open, so a failed opening leaves the mode as it was.
        screen.mode = ScreenMode::graphics640x480;
    }
    screen.palette = defaultPalette;
    screen.border = 0;
    ++screen.version;
    clearScreen(screen);
    setColours(screen, reportColour, std::nullopt);
    writeRow(console, 1, reportLine);
    if (!reason.empty()) writeRow(console, reasonRow, reason);
    int row = firstUnprintedRow;
    for (const Text& line : unprinted) writeRow(console, row++, line);
    // The hint follows the last line: 22 unprinted lines fill rows 3 to 24 and put it on row 25,
    // and one more would push it off the display.
    writeRow(console, unprinted.empty() && reason.empty() ? reasonRow + 1 : std::max(row, reasonRow + 1), closingHint);
    setWindowCaption(console, reportLine);
    // Keys typed before the error do not close what they have not seen.
    host.discardKeys();
    // The host is asked directly because checkBreak would throw and skip closing the window.
    while (!host.keyWaiting() && !host.quitRequested() && !host.takeBreak() && host.displayLost().empty()) {
        host.waitForEvent(frameOf(screen));
    }
    host.closeGraphics();
    // checkQuit treats a lost display as an error only in graphics mode, so the mode must follow
    // the closed window.
    screen.mode = ScreenMode::text80x25;
}

}  // namespace taxameter
