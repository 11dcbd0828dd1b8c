#pragma once
// Showing the pixel plane in a window: where the picture sits in a window
// of any size, and the plane's rows through the palette into 32-bit (or
// narrower) window pixels. No host library in it, so tests can check it.
#include <cstdint>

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

// Writes plane rows [firstRow, endRow) into the target: each plane pixel
// becomes `scale` x `scale` window pixels of colours[index & 15], which the
// caller has mapped to the target's pixel format.
void blitRows(const std::uint8_t* plane, const std::uint32_t (&colours)[16], const Letterbox& box,
              const PixelTarget& target, int firstRow, int endRow);

// Rows [first, end); empty when first == end.
struct RowSpan {
    int first = 0;
    int end = 0;
};

// The window rows that plane rows [firstRow, endRow) cover.
RowSpan windowRowsOf(const Letterbox& box, int firstRow, int endRow);

// The band of plane rows from the first to the last in which two planes
// differ; empty when they are the same.
RowSpan changedRows(const std::uint8_t* shown, const std::uint8_t* current);

}  // namespace taxameter
