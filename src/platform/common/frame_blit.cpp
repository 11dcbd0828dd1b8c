// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/frame_blit.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/platform.h"

namespace taxameter {

namespace {

// Places the plane of 4-bit colour pixels in a window, finds what changed in it and paints those
// parts into a pixel buffer. letterboxFor decides the geometry: a whole-number scale with empty
// tap lists, or a fitted size with taps that mix neighbouring pixels at the seams. changedRects
// compares the shown plane with the current one and gives rectangles in plane pixels, which
// blitRect maps through windowRectOf and paints. The Letterbox must belong to the target's size,
// because painting does no clipping against the target itself.
Letterbox wholeLetterbox(int windowWidth, int windowHeight) {
    Letterbox box;
    // The scale stays at 1 for a window smaller than the plane. The picture then starts at the
    // window's corner, and the width and height below are cut to what fits.
    box.scale = std::max(1, std::min(windowWidth / planeWidth, windowHeight / planeHeight));
    box.left = std::max(0, (windowWidth - planeWidth * box.scale) / 2);
    box.top = std::max(0, (windowHeight - planeHeight * box.scale) / 2);
    box.width = std::max(0, std::min(planeWidth * box.scale, windowWidth - box.left));
    box.height = std::max(0, std::min(planeHeight * box.scale, windowHeight - box.top));
    return box;
}

}  // namespace

PixelSize boundedPictureSize(int windowWidth, int windowHeight) {
    // Multiplied in 64 bits, since the product of two large int sides could overflow.
    const std::int64_t pixels = std::int64_t{windowWidth} * windowHeight;
    // Empty or negative sizes come back unchanged; windowTiles relies on that to return no tiles.
    if (windowWidth <= 0 || windowHeight <= 0 || pixels <= maxPicturePixels) return {windowWidth, windowHeight};
    // Both sides shrink by the square root of the ratio, so the area shrinks by the ratio and the
    // proportions are roughly kept.
    const double shrink = std::sqrt(static_cast<double>(maxPicturePixels) / static_cast<double>(pixels));
    // A very thin window could truncate to a side of 0, so each side is held at 1 or more. That
    // can put the area over the limit again, which the loop below corrects.
    PixelSize size{std::max(1, static_cast<int>(windowWidth * shrink)), std::max(1, static_cast<int>(windowHeight * shrink))};
    // The square root's rounding may leave it a row over.
    while (std::int64_t{size.width} * size.height > maxPicturePixels) {
        // Shortening the longer side changes the proportions least and leaves a side of 1 alone
        // while the other is longer.
        if (size.width >= size.height) {
            --size.width;
        } else {
            --size.height;
        }
    }
    return size;
}

// Covers the window with tiles of one common size. The last row and column are moved back to the
// window's edge, so they may overlap their neighbours: for a width of 1000 and tiles 600 wide, the
// second starts at 400 instead of 600.
std::vector<PixelRect> windowTiles(int windowWidth, int windowHeight) {
    std::vector<PixelRect> tiles;
    const PixelSize tile = boundedPictureSize(windowWidth, windowHeight);
    if (tile.width <= 0 || tile.height <= 0) return tiles;
    for (int top = 0;; top += tile.height) {
        top = std::min(top, windowHeight - tile.height);
        for (int left = 0;; left += tile.width) {
            left = std::min(left, windowWidth - tile.width);
            tiles.push_back({left, top, left + tile.width, top + tile.height});
            if (left + tile.width >= windowWidth) break;
        }
        if (top + tile.height >= windowHeight) break;
    }
    return tiles;
}

namespace {
std::uint32_t channelBits(std::uint8_t value, std::uint32_t mask) {
    // An absent channel has to leave here: the shift for a zero mask would be 32, the full width
    // of the type, which is undefined.
    if (mask == 0) return 0;
    // The mask is taken as one unbroken run of bits. For 0xF800 the shift is 11 and the width 5,
    // so the value 0xB5 gives 0x16 and then 0xB000.
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    std::uint32_t bits = 0;
    // The value's bits from the top, as often as the channel's width takes.
    for (int filled = 0; filled < width; filled += 8) {
        const int take = std::min(8, width - filled);
        // Repeating the value's top bits in a channel wider than 8 keeps full brightness full: for
        // 10 bits, 0xFF becomes 0x3FF, where filling with zeros would stop at 0x3FC.
        bits = (bits << take) | (static_cast<std::uint32_t>(value) >> (8 - take));
    }
    return (bits << shift) & mask;
}
}  // namespace

std::uint32_t trueColourPixel(Rgb rgb, std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask) {
    // Bits outside the three masks stay 0.
    return channelBits(rgb.r, redMask) | channelBits(rgb.g, greenMask) | channelBits(rgb.b, blueMask);
}

Letterbox letterboxFor(int windowWidth, int windowHeight, PictureFill fill) {
    if (fill == PictureFill::whole || windowWidth <= 0 || windowHeight <= 0) {
        return wholeLetterbox(windowWidth, windowHeight);
    }
    // The largest 4:3 picture the window holds.
    int width = windowWidth;
    // The full width is tried first, and the full height if that is too tall. With a 640 x 480
    // plane, a 1600 x 900 window would need 1200 rows, so the picture becomes 1200 x 900 with 200
    // columns free on either side.
    int height = windowWidth * planeHeight / planeWidth;
    if (height > windowHeight) {
        height = windowHeight;
        width = windowHeight * planeWidth / planeHeight;
    }
    width = std::max(1, width);
    height = std::max(1, height);
    const int scale = width / planeWidth;
    // An exact multiple of the plane needs no mixing. The tap lists then stay empty, which is how
    // windowRectOf and blitRect know to work with `scale`.
    if (scale >= 1 && width == planeWidth * scale && height == planeHeight * scale) {
        return wholeLetterbox(windowWidth, windowHeight);
    }
    Letterbox box;
    box.scale = std::max(1, std::min(width / planeWidth, height / planeHeight));
    box.left = (windowWidth - width) / 2;
    box.top = (windowHeight - height) / 2;
    box.width = width;
    box.height = height;
    box.columns = scaleTaps(width, planeWidth);
    box.rows = scaleTaps(height, planeHeight);
    return box;
}

PixelRect windowRectOf(const Letterbox& box, const PixelRect& rect) {
    // With taps the scale is not a whole number, so the spans come from the tap lists; they count
    // from the picture's corner, hence the added offsets.
    if (!box.columns.empty()) {
        const TapSpan columns = tapSpan(box.columns, rect.left, rect.right);
        const TapSpan rows = tapSpan(box.rows, rect.top, rect.bottom);
        return PixelRect{box.left + columns.first, box.top + rows.first, box.left + columns.end, box.top + rows.end};
    }
    // Clamps within the picture before adding its offset. With scale 2 and the picture starting at
    // column 80, plane columns 10 to 20 become window columns 100 to 120. A part beyond the
    // picture's edge gives an empty span, since `end` is never less than `first`.
    const auto along = [&](int from, int to, int covered, int origin, int& first, int& end) {
        first = std::min(covered, std::max(0, from) * box.scale);
        end = std::max(first, std::min(covered, to * box.scale));
        first += origin;
        end += origin;
    };
    PixelRect window;
    along(rect.left, rect.right, box.width, box.left, window.left, window.right);
    along(rect.top, rect.bottom, box.height, box.top, window.top, window.bottom);
    return window;
}

namespace {

// The first and one past the last column from `from` to `to` in which a
// row differs; first == end when it does not.
void changedColumns(const std::uint8_t* shown, const std::uint8_t* current, int from, int to, int& first, int& end) {
    // Besides being the quick way out for equal rows, this guarantees a difference in the range.
    // The scans below have no bounds check and stop only at that difference.
    if (std::memcmp(shown + from, current + from, static_cast<std::size_t>(to - from)) == 0) {
        first = end = 0;
        return;
    }
    // Eight pixels at a time up to the first and the last that differ (a
    // block is a whole number of eights), then pixel by pixel.
    static_assert(versionBlockWidth % 8 == 0);
    // Copied with memcpy because the address need not be aligned for a 64-bit read. The values are
    // only compared for equality, so byte order does not matter.
    const auto eight = [](const std::uint8_t* at) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, at, sizeof bytes);
        return bytes;
    };
    first = from;
    while (eight(shown + first) == eight(current + first)) first += 8;
    while (shown[first] == current[first]) ++first;
    end = to;
    while (eight(shown + end - 8) == eight(current + end - 8)) end -= 8;
    while (shown[end - 1] == current[end - 1]) --end;
}

// The same over a row's blocks changed after `shownVersion`.
void changedColumns(const std::uint8_t* shown, const std::uint8_t* current, const std::uint64_t* blocks,
                    std::uint64_t shownVersion, int& first, int& end) {
    first = end = 0;
    for (int b = 0; b < versionBlocks; ++b) {
        if (blocks[b] <= shownVersion) continue;
        // A run of changed blocks at once.
        int last = b + 1;
        while (last < versionBlocks && blocks[last] > shownVersion) ++last;
        int runFirst = 0;
        int runEnd = 0;
        changedColumns(shown, current, b * versionBlockWidth, last * versionBlockWidth, runFirst, runEnd);
        // A newer version does not prove that pixels differ, so a run may come back empty and must
        // not widen the span. Unchanged pixels between two differing runs are included, as one row
        // gives one span.
        if (runFirst != runEnd) {
            if (first == end) first = runFirst;
            end = runEnd;
        }
        // Block `last` is either unchanged or past the end, so the loop's own increment may skip
        // it.
        b = last;
    }
}

}  // namespace

// Returns how many rectangles were written. `rects` needs room for `limit` entries and `limit`
// must be at least 1, because the first changed row is stored without a look at it. Without
// `rowVersions` the rows are compared in full, and `blockVersions` is then ignored.
int changedRects(const std::uint8_t* shown, const std::uint8_t* current, PixelRect* rects, int limit,
                 const std::uint64_t* rowVersions, std::uint64_t shownVersion, const std::uint64_t* blockVersions) {
    int count = 0;
    for (int y = 0; y < planeHeight; ++y) {
        if (rowVersions != nullptr && rowVersions[y] <= shownVersion) continue;
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * planeWidth;
        int first = 0;
        int end = 0;
        if (rowVersions != nullptr && blockVersions != nullptr) {
            changedColumns(shown + at, current + at, blockVersions + static_cast<std::ptrdiff_t>(y) * versionBlocks,
                           shownVersion, first, end);
        } else {
            changedColumns(shown + at, current + at, 0, planeWidth, first, end);
        }
        if (first == end) continue;
        PixelRect* last = count > 0 ? &rects[count - 1] : nullptr;
        // `y - last->bottom` is the number of unchanged rows in between. Once the array is full,
        // later rows join the last rectangle however far away they are, so the result gets larger
        // but no change is lost.
        if (last != nullptr && (y - last->bottom < joinGap || count == limit)) {
            last->left = std::min(last->left, first);
            last->right = std::max(last->right, end);
            last->bottom = y + 1;
        } else {
            rects[count++] = PixelRect{first, y, end, y + 1};
        }
    }
    return count;
}

namespace {

void store(std::uint8_t* pixel, std::uint32_t colour, int bytesPerPixel) {
    if (bytesPerPixel == 4) {
        // memcpy allows a pixel address that is not aligned for a 32-bit write.
        std::memcpy(pixel, &colour, sizeof colour);
    } else {
        // A narrower format: the first bytes of the mapped value, its low
        // bytes on a little-endian machine.
        std::memcpy(pixel, &colour, static_cast<std::size_t>(bytesPerPixel));
    }
}

// A window row of the picture that shows what the row above it shows, from
// column `left` to `right`, is a copy of that row: a plane row covers
// several window rows when scaled up.
void copyRowAbove(const PixelTarget& target, int y, int left, int right) {
    std::uint8_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch +
                        static_cast<std::ptrdiff_t>(left) * target.bytesPerPixel;
    // The row above must already have been painted over the same columns in this call, so callers
    // do not use this for the first row of a rectangle.
    std::memcpy(row, row - target.pitch, static_cast<std::size_t>(right - left) * static_cast<std::size_t>(target.bytesPerPixel));
}

// The window pixels of `rect` through the taps. Only a straddling pixel
// mixes: most take one plane pixel as it is.
void blitSharp(const std::uint8_t* plane, const std::uint32_t (&colours)[16], const Letterbox& box,
               const PixelTarget& target, const PixelRect& rect) {
    const PixelRect window = windowRectOf(box, rect);
    const int bytesPerPixel = target.bytesPerPixel;
    // Mixing bytes is right for 8-bit channels only.
    const bool mixes = bytesPerPixel >= 3;
    for (int y = window.top; y < window.bottom; ++y) {
        const ScaleTap& rowTap = box.rows[static_cast<std::size_t>(y - box.top)];
        // The row above `window.top` lies outside the rectangle and may hold something else, so
        // the first row is always worked out. A row that mixes two plane rows is not copied
        // either.
        if (y > window.top && rowTap.next == 0) {
            const ScaleTap& above = box.rows[static_cast<std::size_t>(y - 1 - box.top)];
            if (above.next == 0 && above.first == rowTap.first) {
                copyRowAbove(target, y, window.left, window.right);
                continue;
            }
        }
        const std::uint8_t* upper = plane + static_cast<std::ptrdiff_t>(rowTap.first) * planeWidth;
        // Null when one plane row is enough, or when the format cannot be mixed and the upper row
        // is taken alone.
        const std::uint8_t* lower = rowTap.next > 0 && mixes ? upper + planeWidth : nullptr;
        std::uint8_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
        for (int x = window.left; x < window.right; ++x) {
            const ScaleTap& tap = box.columns[static_cast<std::size_t>(x - box.left)];
            const auto along = [&](const std::uint8_t* line) {
                const std::uint32_t colour = colours[line[tap.first] & 15];
                // Returning here also avoids reading `tap.first + 1` where there is no neighbour
                // to mix in, as at the end of a line.
                if (tap.next == 0 || !mixes) return colour;
                return mixPixels(colour, colours[line[tap.first + 1] & 15], tap.next);
            };
            std::uint32_t colour = along(upper);
            // Columns are mixed first within each plane row, then the two results by the row's
            // share, so a pixel at a crossing of seams draws on four plane pixels.
            if (lower != nullptr) colour = mixPixels(colour, along(lower), rowTap.next);
            store(row + static_cast<std::ptrdiff_t>(x) * bytesPerPixel, colour, bytesPerPixel);
        }
    }
}

}  // namespace

void blitRect(const std::uint8_t* plane, const std::uint32_t (&colours)[16], const Letterbox& box,
              const PixelTarget& target, const PixelRect& rect) {
    if (!box.columns.empty()) {
        blitSharp(plane, colours, box, target, rect);
        return;
    }
    const PixelRect window = windowRectOf(box, rect);
    const int bytesPerPixel = target.bytesPerPixel;
    // `y` counts from the picture's top, not the window's, so that dividing by the scale gives the
    // plane row.
    for (int y = window.top - box.top; y < window.bottom - box.top; ++y) {
        // With scale 3, picture rows 3, 4 and 5 all show plane row 1: row 3 is painted, 4 and 5
        // are copied. A rectangle's first row is painted even if it falls inside such a group.
        if (y > window.top - box.top && y % box.scale != 0) {
            copyRowAbove(target, box.top + y, window.left, window.right);
            continue;
        }
        std::uint8_t* row = target.pixels + static_cast<std::ptrdiff_t>(box.top + y) * target.pitch +
                            static_cast<std::ptrdiff_t>(box.left) * bytesPerPixel;
        const std::uint8_t* source = plane + static_cast<std::ptrdiff_t>(y / box.scale) * planeWidth;
        // Each plane pixel once, repeated `scale` times: no division per
        // pixel, and a plain store on the usual 32-bit surface. The first
        // plane pixel may be cut by the rectangle's edge.
        const int end = window.right - box.left;
        int x = window.left - box.left;
        source += x / box.scale;
        if (bytesPerPixel == 4 && box.scale == 1) {
            for (; x < end; ++x, ++source) store(row + static_cast<std::ptrdiff_t>(x) * 4, colours[*source & 15], 4);
            continue;
        }
        // `repeat` starts at the part of the plane pixel already passed: with scale 3 and x = 7,
        // plane pixel 2 fills columns 7 and 8, and the next one starts at 9 with `repeat` back at
        // 0.
        for (int repeat = x % box.scale; x < end; ++source, repeat = 0) {
            const std::uint32_t colour = colours[*source & 15];
            for (; repeat < box.scale && x < end; ++repeat, ++x) {
                store(row + static_cast<std::ptrdiff_t>(x) * bytesPerPixel, colour, bytesPerPixel);
            }
        }
    }
}

}  // namespace taxameter
