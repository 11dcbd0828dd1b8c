// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Graphics screen and text output.
//
// Text is drawn into the pixel plane on a grid of 80 x 30 cells of 8 x 16
// pixels. Rows and columns count from 1.
#include <optional>
#include <string_view>

#include "services/screen/console.h"
#include "services/screen/screen_state.h"

namespace taxameter {


// 12: graphics 640 x 480 x 16; 0: the text display (the terminal). Any other
// mode, or a host that cannot show the graphics screen: error 5.
void selectScreenMode(Console console, int mode);

// Foreground: text and line colour (low four bits, no range check).
// Background (graphics mode): palette entry 0 := b AND 63, the other entries
// re-sent with their defaults.
void setColours(ScreenState& screen, std::optional<int> foreground, std::optional<int> background);

// Row 1..30 (1..25 in text mode), column 1..80, else error 5.
void moveCursor(ScreenState& screen, int row, int column);

// Break check, then: a text of at most 80 characters that does not fit into
// the rest of the row starts on the next row; then writeCharacters.
void printText(Console console, std::string_view text);

// Writes the characters at the cursor, control characters acting as the
// table in screen.cpp says.
void writeCharacters(Console console, std::string_view text);

// Column 1 of the next row; on rows 29 and 30 the region scrolls instead.
void endLine(Console console);

// Graphics mode: every pixel to index 0, cursor home, pen to the centre.
// Text mode: the terminal is left alone; the cursor goes home.
void clearScreen(ScreenState& screen);

// Rows 2..29 move up one row; row 29 is filled with index 0; row 30 stays.
void scrollRegion(ScreenState& screen);

// The entry line's cursor: every pixel c of the cell becomes 15 - c.
void invertCell(ScreenState& screen, int row, int column);

// What the window's title says after the program's name: what the meter
// shows at the moment, for task bars and screen readers. Never fails.
void setWindowCaption(Console console, std::string_view cp437);

}  // namespace taxameter
