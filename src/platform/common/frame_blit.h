// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Showing the pixel plane in a window: where the picture sits in a window
// of any size, and the plane's rows through the palette into 32-bit (or
// narrower) window pixels, and what changed between two pictures. No host library in it, so tests can check it.
#include <cstdint>

#include "platform/platform.h"

namespace taxameter {

// The picture in the window: scaled by the largest whole factor that fits
// (at least 1) and centred, the rest black. A window smaller than the plane
// shows its top left part.
struct Letterbox {
    int scale = 1;
    int left = 0;    // first window column of the picture
    int top = 0;     // first window row of the picture
    int width = 0;   // window columns the picture covers
    int height = 0;  // window rows the picture covers
};
Letterbox letterboxFor(int windowWidth, int windowHeight);

// A window's pixel memory.
struct PixelTarget {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes from one row to the next
    int bytesPerPixel = 4;
};

// A rectangle of the plane or the window: columns [left, right), rows
// [top, bottom); empty when either is.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
inline constexpr PixelRect wholePlane{0, 0, planeWidth, planeHeight};

// Writes the plane's pixels of `rect` into the target: each plane pixel
// becomes `scale` x `scale` window pixels of colours[index & 15], which the
// caller has mapped to the target's pixel format.
void blitRect(const std::uint8_t* plane, const std::uint32_t (&colours)[16], const Letterbox& box,
              const PixelTarget& target, const PixelRect& rect);

// The window pixels that a rectangle of the plane covers (clipped to the
// picture).
PixelRect windowRectOf(const Letterbox& box, const PixelRect& rect);

// The rectangles that hold every pixel in which two planes differ, at most
// `limit`, written to `rects`; returns how many. Each is a run of changed
// rows as wide as the changes in it: the meter's clock and amount change
// far apart, and one band from the first to the last would send most of
// the picture. Runs fewer than `joinGap` unchanged rows apart are one, and
// the last takes in what does not fit.
int changedRects(const std::uint8_t* shown, const std::uint8_t* current, PixelRect* rects, int limit);
inline constexpr int joinGap = 16;

}  // namespace taxameter
