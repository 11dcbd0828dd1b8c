// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Drawing commands, lines and filled boxes on the graphics screen.
//
// Everything here sets pixels through one line rasteriser (raster.h), which
// clips to the screen first and writes each row's pixels as one run. All of
// it needs the graphics mode: in text mode every call fails with error 5.
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "services/text/text.h"

namespace taxameter {

struct ScreenState;

// The drawing state that ScreenState does not hold (pen and colours live
// there). Persists from call to call for the whole run.
struct DrawState {
    // The text variables that sub-picture references can name, by index.
    // The draw state owns them, so no reference outlives its text; a deque
    // keeps each in its place as more are added.
    std::deque<Text> textVariables;
};

// Interprets a command string from the current pen, drawing in drawColour.
// Blanks (space, tab, line feed) before a command are skipped, commas and
// semicolons there are ignored; letters may be upper or lower case.
//
//   U D L R E F G H n   relative move up, down, left, right, up-right,
//                       down-right, down-left, up-left; n signed, default 1
//   M x,y               absolute move; with a sign on x a relative move
//   B  N                the next move only moves / only draws (a prefix:
//                       every other command cancels it)
//   C n                 drawColour = n AND 15 (n unsigned, required)
//   S n                 drawScale = n, 1..255 (required)
//   X ref               draws the text variable named by the 5-byte
//                       reference of makeSubPictureRef, nested up to
//                       maxSubPictureDepth deep
//   A n  TA n           drawAngle = 90 n (n 0..3) / n degrees (-360..360)
//   P c,b               floods from the pen in colour c up to colour b
//                       (without ",b" up to colour c)
//
// A signed number is an optional "+" or "-" and digits, -32767..32767; an
// unsigned one is digits only, up to 65535. A number with no digit, or a
// signed one out of range, counts as missing:
//   "bm4,4 r631"  -> row 4 from x 4 to 635, pen at (635, 4)
//   "r" "r-" "r40000" -> one pixel to the right (the default length)
//   "nr5"         -> six pixels set, the pen stays
//   "s8 r5"       -> ten pixels to the right
//   "c20"         -> colour 4
//   "s0" "q" "5" "c" "m1" "m1 2" -> error 5
// A failing command raises error 5; what was drawn before it stays and the
// pen stands at the end of the last completed move. A move whose target does
// not fit in the signed 16-bit pen raises error 6.
void runDrawCommands(ScreenState& screen, DrawState& draw, std::string_view commands);

// A new, empty text variable that sub-pictures can name. It belongs to the
// draw state and lives as long as it does.
Text& newTextVariable(DrawState& draw);

// The 5-byte reference to `variable`, one of the draw state's text
// variables, for a command string, right after an X: byte 3 (a text
// variable), then the variable's index in draw.textVariables,
// little-endian. X draws whatever the variable holds when the X is reached.
// Any other text: error 5.
Text makeSubPictureRef(const DrawState& draw, const Text& variable);

inline constexpr int maxSubPictureDepth = 16;

// The line between two points, both included. Coordinates are rounded to the
// nearest integer, halfway to even, and must fit in 16 bits (else error 6).
// The colour is reduced to its low four bits (144 -> 0); without one the
// lineColour is used. The pen ends at the second point.
//   (0, 0)-(2, 1)       -> (0, 0) (1, 1) (2, 1)
//   (-10, 5)-(10, 5)    -> x 0..10 of row 5
//   (0.5, 2.5)-(3.5, 2.5) -> x 0..4 of row 2
void drawLine(ScreenState& screen, float x1, float y1, float x2, float y2, std::optional<int> colour);

// The rectangle with the two points as opposite corners, borders included,
// clipped to the screen; rounding, colour and pen as drawLine.
//   (10, 20)-(5, 15)    -> x 5..10, y 15..20 (36 pixels), pen at (5, 15)
void drawFilledBox(ScreenState& screen, float x1, float y1, float x2, float y2,
                   std::optional<int> colour);

// The outline of the same rectangle: top, right, bottom, left, each line
// with both its end points.
void drawBoxOutline(ScreenState& screen, float x1, float y1, float x2, float y2,
                    std::optional<int> colour);

}  // namespace taxameter
