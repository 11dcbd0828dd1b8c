// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one line rasteriser and the row filler behind every drawing service.
// Internal to the draw service.
#include <cstdint>

namespace taxameter {

struct ScreenState;

// Colour arguments keep only their low four bits, without a range check:
// the meter paints unlit segments with 144 on purpose, which draws colour 0.
constexpr std::uint8_t colourIndex(int colour) { return static_cast<std::uint8_t>(colour & 15); }

// Drawing needs the graphics mode; in text mode: error 5.
void requireGraphics(const ScreenState& screen);

// The line between two pixels, both included, clipped to the screen first:
// an end point outside is replaced by the line's crossing of the screen edge,
// computed in floating point and taken to the nearest pixel. Drawn from left
// to right with the integer error term below; each row's pixels are written
// as one run.
//   (0, 0)-(2, 1) and (2, 1)-(0, 0) -> (0, 0) (1, 1) (2, 1)
//   (-10, 5)-(10, 5)                -> x 0..10 of row 5
void rasteriseLine(ScreenState& screen, int x1, int y1, int x2, int y2, std::uint8_t colour);

// Every row from top to bottom set from left to right, both included, after
// clipping to the screen. Expects left <= right and top <= bottom.
void fillRectangle(ScreenState& screen, int left, int top, int right, int bottom, std::uint8_t colour);

// Floods from (x, y) in `paint` up to pixels of the `border` colour. Nothing
// happens when the start is off the screen or already border.
void fillArea(ScreenState& screen, int x, int y, std::uint8_t paint, std::uint8_t border);

}  // namespace taxameter
