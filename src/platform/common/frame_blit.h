// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Showing the pixel plane in a window: where the picture sits in a window
// of any size, and the plane's rows through the palette into 32-bit (or
// narrower) window pixels, and what changed between two pictures. No host library in it, so tests can check it.
#include <cstdint>
#include <vector>

#include "platform/common/sharp_scale.h"
#include "platform/ega_colour.h"
#include "platform/platform.h"

namespace taxameter {

// How the picture fills the window. whole: scaled by the largest whole
// factor that fits (at least 1) and centred, the rest black; a window
// smaller than the plane shows its top left part. sharp: as large as the
// window allows in the plane's 4:3 shape, centred, by sharp scaling
// (sharp_scale.h); at a whole multiple of 640 x 480 exactly as whole, and a
// window smaller than the plane shows all of it, scaled down.
enum class PictureFill { sharp, whole };

struct Letterbox {
    int scale = 1;   // the whole factor; with taps, the whole part of it
    int left = 0;    // first window column of the picture
    int top = 0;     // first window row of the picture
    int width = 0;   // window columns the picture covers
    int height = 0;  // window rows the picture covers
    // Sharp fill between whole factors: what each window column and row of
    // the picture shows. Empty at a whole factor.
    std::vector<ScaleTap> columns;
    std::vector<ScaleTap> rows;
};
//   whole, 1920 x 1080 -> scale 2, 1280 x 960 at 320, 60
//   sharp, 1920 x 1080 -> 1440 x 1080 at 240, 0, with taps
//   sharp, 1280 x 1000 -> scale 2, 1280 x 960 at 0, 20, no taps
//   sharp, 320 x 240   -> 320 x 240, each window pixel four plane pixels
Letterbox letterboxFor(int windowWidth, int windowHeight, PictureFill fill = PictureFill::whole);

// The most window pixels a host keeps a picture of: what an 8K screen
// shows (7680 x 4320; 132.7 MB at four bytes a pixel). An X window may be
// 32767 x 32767, whose picture alone would take 4.3 GB.
inline constexpr std::int64_t maxPicturePixels = std::int64_t{7680} * 4320;

struct PixelSize {
    int width = 0;
    int height = 0;
};
// The size of the picture a host keeps for a window of this size: the
// window's own up to maxPicturePixels, else the largest size of (nearly)
// the window's shape within that bound; it sits in the window's middle.
//   1920 x 1080   -> 1920 x 1080
//   32767 x 32767 -> 5760 x 5760
//   32767 x 2000  -> 23314 x 1423
PixelSize boundedPictureSize(int windowWidth, int windowHeight);

// The pixel of a true colour format with these channel masks: each
// channel's eight bits to the mask's width, its top bits for a narrower
// one and repeated for a wider one (10 bits: 0x55 -> 0x155, 0xFF -> 0x3FF).
//   0xFF0000, 0xFF00, 0xFF, {0x55, 0xAA, 0xFF} -> 0x55AAFF
//   0xF800, 0x7E0, 0x1F, {0x55, 0xAA, 0xFF}    -> 0x555F
std::uint32_t trueColourPixel(Rgb rgb, std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask);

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

// Where a host that must cover a window with buffers of its own puts them:
// one buffer of boundedPictureSize's size, repeated side by side, the last
// of each row and of each column flush with the window's far edge (over
// the one before it), so that none reaches beyond the window. A window
// within the bound is one of them, the window itself.
//   1920 x 1080   -> 1 at 0, 0
//   32767 x 32767 -> 6 x 6 of 5760 x 5760, the last at 27007
std::vector<PixelRect> windowTiles(int windowWidth, int windowHeight);

// Writes the plane's pixels of `rect` into the target: each plane pixel
// becomes `scale` x `scale` window pixels of colours[index & 15], which the
// caller has mapped to the target's pixel format; with taps, the window
// pixels that show the rectangle, mixed where they straddle an edge (a
// 16-bit format takes the first plane pixel unmixed).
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
// the last takes in what does not fit. With `rowVersions` (the version at
// which each row of `current` last changed), only the rows changed after
// version `shownVersion`, that of `shown`, are compared: the others are
// known to be alike; with `blockVersions` as well (versionBlocks a row), in
// those rows only the blocks changed since.
int changedRects(const std::uint8_t* shown, const std::uint8_t* current, PixelRect* rects, int limit,
                 const std::uint64_t* rowVersions = nullptr, std::uint64_t shownVersion = 0,
                 const std::uint64_t* blockVersions = nullptr);
inline constexpr int joinGap = 16;

}  // namespace taxameter
