// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/frame_blit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace taxameter {
namespace {

// Pins the arithmetic that carries a plane of colour indices into a window of real pixels.
// letterboxFor picks scale and position, windowRectOf maps plane rectangles through that box, and
// blitRect writes the mapped colours, so the blit tests lean on the geometry checked before them.
// changedRects finds where two planes differ, while boundedPictureSize and windowTiles split a
// large window into buffers of at most maxPicturePixels. Rectangles are half-open: right and
// bottom lie one past the last pixel.
TEST(Letterbox, LargestWholeScaleCentredAndClippedToSmallWindows) {
    struct Case {
        int width, height;
        struct {
            int scale, left, top, width, height;
        } expected;
    };
    // The scale is the smaller whole quotient of the two sides, but at least 1, and the remainder
    // is halved downwards. 1920 x 1080 gives min(3, 2) = 2, so left is (1920 - 1280) / 2 = 320 and
    // top (1080 - 960) / 2 = 60; 1279 x 959 leaves 639 and 479 over, hence 319 and 239.
    const Case cases[] = {
        {640, 480, {1, 0, 0, 640, 480}},
        {1920, 1440, {3, 0, 0, 1920, 1440}},
        {1920, 1080, {2, 320, 60, 1280, 960}},  // full HD: scale 2, black bars
        {1279, 959, {1, 319, 239, 640, 480}},   // one pixel short of scale 2
        {800, 480, {1, 80, 0, 640, 480}},
        {320, 200, {1, 0, 0, 320, 200}},        // smaller than the plane: its top left
    };
    for (const Case& c : cases) {
        const Letterbox box = letterboxFor(c.width, c.height);
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(box.scale, c.expected.scale);
        EXPECT_EQ(box.left, c.expected.left);
        EXPECT_EQ(box.top, c.expected.top);
        EXPECT_EQ(box.width, c.expected.width);
        EXPECT_EQ(box.height, c.expected.height);
    }
}

// Only the area is bounded, not either side: 32767 x 1000 stays as it is, while 32767 x 32767
// shrinks to 5760 x 5760, the same area as 7680 x 4320. Rounding goes down, so a size may end a
// little under the bound, and a side of 0 stays 0.
TEST(BoundedPicture, AWindowBeyondAnEightKScreenKeepsThePictureOfTheLargestSizeOfItsShapeWithin) {
    struct Case {
        int width, height;
        PixelSize expected;
    };
    const Case cases[] = {
        {1920, 1080, {1920, 1080}},
        {7680, 4320, {7680, 4320}},    // the bound itself
        {7681, 4320, {7680, 4319}},    // one column over
        {32767, 32767, {5760, 5760}},  // the largest X window
        {32767, 2000, {23314, 1423}},
        {32767, 1000, {32767, 1000}},  // wide but within
        {0, 480, {0, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        const PixelSize size = boundedPictureSize(c.width, c.height);
        EXPECT_EQ(size.width, c.expected.width);
        EXPECT_EQ(size.height, c.expected.height);
        // Multiplied in 64 bits, so that a size far too large would fail here instead of
        // overflowing an int.
        EXPECT_LE(std::int64_t{size.width} * size.height, maxPicturePixels);
    }
}

// Tiles all have the size boundedPictureSize gives for the window, and the counts are the sides
// divided by it, rounded up: 32767 / 5760 is 5.7, hence 6 columns and 6 rows. Tiles overlap rather
// than shrink at the edge.
TEST(WindowTiles, BoundedBuffersCoverTheWindowExactlyNoneBeyondIt) {
    struct Case {
        int width, height;
        int columns, rows;
    };
    const Case cases[] = {
        {640, 480, 1, 1},
        {7680, 4320, 1, 1},  // the bound itself: still the window
        {7681, 4320, 2, 2},  // one column over: four, nearly all overlap
        {32767, 32767, 6, 6},  // the largest X window
        {32767, 2000, 2, 2},
        {7040, 5280, 2, 2},  // the Wayland end-to-end test's
        {100000, 100000, 18, 18},
        {0, 480, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        const std::vector<PixelRect> tiles = windowTiles(c.width, c.height);
        ASSERT_EQ(tiles.size(), static_cast<std::size_t>(c.columns * c.rows));
        // An empty window has no tiles; front() and back() below need at least one.
        if (tiles.empty()) continue;
        const PixelSize size = boundedPictureSize(c.width, c.height);
        std::vector<int> lefts, tops;
        for (const PixelRect& t : tiles) {
            EXPECT_EQ(t.right - t.left, size.width);
            EXPECT_EQ(t.bottom - t.top, size.height);
            EXPECT_GE(t.left, 0);
            EXPECT_GE(t.top, 0);
            EXPECT_LE(t.right, c.width);
            EXPECT_LE(t.bottom, c.height);
            lefts.push_back(t.left);
            tops.push_back(t.top);
        }
        // Rows of columns: every column start under every row start, each
        // next one no further than a tile on, the last flush with the edge.
        std::sort(lefts.begin(), lefts.end());
        lefts.erase(std::unique(lefts.begin(), lefts.end()), lefts.end());
        std::sort(tops.begin(), tops.end());
        tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
        ASSERT_EQ(lefts.size(), static_cast<std::size_t>(c.columns));
        ASSERT_EQ(tops.size(), static_cast<std::size_t>(c.rows));
        EXPECT_EQ(lefts.front(), 0);
        EXPECT_EQ(tops.front(), 0);
        EXPECT_EQ(lefts.back() + size.width, c.width);
        EXPECT_EQ(tops.back() + size.height, c.height);
        // Neighbouring starts no further apart than one tile leave no gap. At 7681 columns the
        // starts are 0 and 1 with tiles 7680 wide: together they reach the edge, sharing 7679
        // columns.
        for (std::size_t k = 1; k < lefts.size(); ++k) EXPECT_LE(lefts[k] - lefts[k - 1], size.width);
        for (std::size_t k = 1; k < tops.size(); ++k) EXPECT_LE(tops[k] - tops[k - 1], size.height);
    }
}

// A channel narrower than 8 bits keeps its top bits: in 5-6-5, 0x55 becomes 0x0A, 0xAA becomes
// 0x2A and 0xFF becomes 0x1F, together 0x555F. A wider one must still reach full scale: 0xFF
// becomes 0x3FF in 10 bits and 0x55 becomes 0x155, where a plain shift would give 0x3FC and 0x154.
TEST(TrueColourPixel, EachChannelScaledToItsMasksWidth) {
    struct Case {
        std::uint32_t red, green, blue;
        Rgb rgb;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0xFF0000, 0xFF00, 0xFF, {0x55, 0xAA, 0xFF}, 0x55AAFF},
        {0xFF, 0xFF00, 0xFF0000, {0x55, 0xAA, 0xFF}, 0xFFAA55},            // blue first
        {0xF800, 0x7E0, 0x1F, {0x55, 0xAA, 0xFF}, 0x555F},                 // 5-6-5: the top bits
        {0x7C00, 0x3E0, 0x1F, {0xFF, 0x00, 0xAA}, 0x7C15},                 // 5-5-5
        {0x3FF00000, 0xFFC00, 0x3FF, {0x55, 0xAA, 0xFF}, 0x155AABFF},       // 10 bits: 0x155, 0x2AA, 0x3FF
        {0x3FF00000, 0xFFC00, 0x3FF, {0x00, 0x00, 0x00}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.red << " " << c.green << " " << c.blue);
        EXPECT_EQ(trueColourPixel(c.rgb, c.red, c.green, c.blue), c.expected);
    }
}

void expectRect(const PixelRect& got, const PixelRect& expected) {
    EXPECT_EQ(got.left, expected.left);
    EXPECT_EQ(got.top, expected.top);
    EXPECT_EQ(got.right, expected.right);
    EXPECT_EQ(got.bottom, expected.bottom);
}

// An edge maps to the box's origin plus the edge times the scale, for right and bottom too: {10,
// 10, 12, 11} gives 320 + 20 = 340 and 60 + 20 = 80, up to 344 and 82. Each plane pixel so covers
// a full 2 x 2 block.
TEST(Letterbox, WindowRectangleOfAPlaneRectangle) {
    const Letterbox box = letterboxFor(1920, 1080);  // scale 2 at 320, 60
    expectRect(windowRectOf(box, wholePlane), {320, 60, 1600, 1020});
    expectRect(windowRectOf(box, {10, 10, 12, 11}), {340, 80, 344, 82});
    const Letterbox small = letterboxFor(600, 100);  // what lies past the window is not there
    expectRect(windowRectOf(small, {590, 90, 640, 480}), {590, 90, 600, 100});
    // The rectangle starts at row 200 of a window 100 rows high. Only its emptiness is fixed, not
    // where the empty rectangle lies.
    const PixelRect outside = windowRectOf(small, {0, 200, 640, 480});
    EXPECT_EQ(outside.top, outside.bottom);
}

// The changes pile up in one plane from step to step while shown stays the same, so the order of
// the steps matters: each result includes the digits changed before it.
TEST(ChangedRects, EachRunOfChangedRowsAsWideAsItsChanges) {
    std::vector<std::uint8_t> shown(static_cast<std::size_t>(planeWidth * planeHeight), 4);
    std::vector<std::uint8_t> current = shown;
    PixelRect rects[3];
    EXPECT_EQ(changedRects(shown.data(), current.data(), rects, 3), 0);
    const auto change = [&](int x, int y) { current[static_cast<std::size_t>(y * planeWidth + x)] = 9; };
    // The amount's digit and the clock's last digit: two rectangles.
    for (int y = 164; y < 187; ++y) change(125, y);
    // A single pixel at the lower right corner widens the run: columns 125 to 147 make right 148,
    // and rows 164 to 186 make bottom 187.
    change(147, 186);
    for (int y = 435; y < 458; ++y) change(551, y);
    change(573, 457);
    ASSERT_EQ(changedRects(shown.data(), current.data(), rects, 3), 2);
    expectRect(rects[0], {125, 164, 148, 187});
    expectRect(rects[1], {551, 435, 574, 458});
    // Fewer than joinGap unchanged rows between: one rectangle.
    change(0, 187 + joinGap - 1);
    ASSERT_EQ(changedRects(shown.data(), current.data(), rects, 3), 2);
    expectRect(rects[0], {0, 164, 148, 187 + joinGap});
    // More than fit: the last takes in the rest.
    change(639, 300);
    change(300, 479);
    ASSERT_EQ(changedRects(shown.data(), current.data(), rects, 3), 3);
    expectRect(rects[1], {639, 300, 640, 301});
    expectRect(rects[2], {300, 435, 574, 480});
}

// A window of 32-bit pixels filled with a marker, so that what the blit
// must not touch shows.
struct Window {
    int width, height, bytesPerPixel;
    std::vector<std::uint8_t> memory;
    Window(int w, int h, int bpp = 4)
        : width(w), height(h), bytesPerPixel(bpp), memory(static_cast<std::size_t>(w * h * bpp), 0xEE) {}
    // Points into memory, so it holds only while the Window lives. Rows follow each other without
    // padding: the row length in bytes is just width times bytesPerPixel.
    PixelTarget target() { return PixelTarget{memory.data(), width * bytesPerPixel, bytesPerPixel}; }
    // Puts a pixel together with its lowest byte first in memory, whatever the host's byte order.
    // With 3 bytes a pixel the top byte of the result stays 0.
    std::uint32_t at(int x, int y) const {
        std::uint32_t value = 0;
        for (int b = bytesPerPixel - 1; b >= 0; --b) {
            value = value << 8 | memory[static_cast<std::size_t>((y * width + x) * bytesPerPixel + b)];
        }
        return value;
    }
};

// The sixteen values differ from each other and from the marker 0xEEEEEEEE, so a wrong index and
// an unwritten pixel both show.
constexpr std::uint32_t colours[16] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
                                       0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
                                       0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

// A step right changes the index by 7 and a step down by 3, modulo 16, so neighbours always differ
// and a picture shifted by one pixel cannot pass.
std::vector<std::uint8_t> speckledPlane() {
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(planeWidth * planeHeight));
    for (int y = 0; y < planeHeight; ++y) {
        for (int x = 0; x < planeWidth; ++x) plane[static_cast<std::size_t>(y * planeWidth + x)] = (x * 7 + y * 3) % 16;
    }
    return plane;
}

// Goes the other way from the blit, from window pixel back to plane pixel; x and y must lie inside
// the picture. In a 1920 x 1080 window, 323,62 gives 3 / 2 = 1 and 2 / 2 = 1, plane pixel 1,1 with
// index 10.
std::uint32_t expectedAt(const std::vector<std::uint8_t>& plane, const Letterbox& box, int x, int y) {
    return colours[plane[static_cast<std::size_t>((y - box.top) / box.scale * planeWidth + (x - box.left) / box.scale)]];
}

TEST(Blit, EveryWindowPixelOfThePictureShowsItsPlanePixelAndNothingElseIsWritten) {
    const std::vector<std::uint8_t> plane = speckledPlane();
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}, std::pair{1300, 1000}}) {
        Window window(w, h);
        const Letterbox box = letterboxFor(w, h);
        blitRect(plane.data(), colours, box, window.target(), wholePlane);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
                const std::uint32_t expected = inside ? expectedAt(plane, box, x, y) : 0xEEEEEEEE;
                if (window.at(x, y) != expected) {
                    // FAIL leaves the test at the first wrong pixel; a shifted picture would
                    // otherwise report up to two million of them.
                    FAIL() << w << " x " << h << ": pixel " << x << "," << y << " is " << std::hex << window.at(x, y)
                           << ", not " << expected;
                }
            }
        }
    }
}

TEST(Blit, ARectangleWritesOnlyItsWindowPixels) {
    const std::vector<std::uint8_t> plane = speckledPlane();
    for (const auto& [w, h] : {std::pair{1920, 1440}, std::pair{1000, 340}}) {  // scale 3; cut at 340 rows
        Window window(w, h);
        const Letterbox box = letterboxFor(w, h);
        blitRect(plane.data(), colours, box, window.target(), {100, 100, 333, 130});
        // The expected area comes from windowRectOf, whose own test fixes it: at scale 3 and
        // origin 0,0 it is {300, 300, 999, 390}. Pixels around it must keep the marker even where
        // they belong to the picture.
        const PixelRect inside = windowRectOf(box, {100, 100, 333, 130});
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool in = x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
                const std::uint32_t expected = in ? expectedAt(plane, box, x, y) : 0xEEEEEEEE;
                if (window.at(x, y) != expected) FAIL() << w << " x " << h << ": pixel " << x << "," << y;
            }
        }
    }
}

TEST(Blit, NarrowerPixelsTakeTheMappedValuesLowBytes) {
    const std::vector<std::uint8_t> plane = speckledPlane();
    Window window(640, 480, 3);
    blitRect(plane.data(), colours, letterboxFor(640, 480), window.target(), wholePlane);
    EXPECT_EQ(window.at(1, 0), colours[7] & 0xFFFFFF);
    // The last pixel has index 5910 % 16 = 6, whose three low bytes differ, so their order is
    // checked as well. It also ends the buffer: a fourth byte written here would fall outside
    // memory.
    EXPECT_EQ(window.at(639, 479), colours[(639 * 7 + 479 * 3) % 16] & 0xFFFFFF);
}

}  // namespace
}  // namespace taxameter
