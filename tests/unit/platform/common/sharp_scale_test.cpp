// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/sharp_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/common/frame_blit.h"
#include "platform/platform.h"

namespace taxameter {
namespace {

// Checks the scaling of the plane to windows that are no whole multiple of it, with edges kept
// sharp. scaleTaps works out for each window pixel which plane pixels it covers, and letterboxFor
// stores such taps for the columns and rows of the centred picture. blitRect mixes colours by
// them, and tapSpan goes the other way, from plane pixels to the window pixels that show them. At
// whole factors the box has no taps and the plain scale serves.
TEST(ScaleTaps, EachWindowPixelTakesThePlanePixelsItCoversInTheirShares) {
    struct Case {
        int size, planeSize;
        // In each tap, next is the share, in 256ths, of the plane pixel after first. For 800 from
        // 640, window pixel 3 covers [2.4, 3.2): 0.6 of pixel 2 and 0.2 of pixel 3, a quarter,
        // hence {2, 64}.
        std::vector<ScaleTap> firstTaps;
    };
    const Case cases[] = {
        {640, 640, {{0, 0}, {1, 0}, {2, 0}}},
        {1280, 640, {{0, 0}, {0, 0}, {1, 0}, {1, 0}}},
        // 1.25: window pixel 1 covers plane [0.8, 1.6): three quarters of it pixel 1.
        {800, 640, {{0, 0}, {0, 192}, {1, 128}, {2, 64}, {3, 0}, {4, 0}}},
        {320, 640, {{0, 128}, {2, 128}, {4, 128}}},
        {3, 2, {{0, 0}, {0, 128}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size << " from " << c.planeSize);
        const std::vector<ScaleTap> taps = scaleTaps(c.size, c.planeSize);
        ASSERT_EQ(taps.size(), static_cast<std::size_t>(c.size));
        for (std::size_t i = 0; i < c.firstTaps.size(); ++i) {
            EXPECT_EQ(taps[i].first, c.firstTaps[i].first) << "pixel " << i;
            EXPECT_EQ(taps[i].next, c.firstTaps[i].next) << "pixel " << i;
        }
        // With a share in next, the last plane pixel reached is first + 1, otherwise first itself.
        // It must be the plane's last: less would cut the edge off, more would read past it.
        EXPECT_EQ(taps.back().first + (taps.back().next > 0 ? 1 : 0), c.planeSize - 1) << "the last shows the edge";
    }
}

TEST(ScaleTaps, SpanOfAPlaneSpanTakesInTheStraddlingPixels) {
    const std::vector<ScaleTap> taps = scaleTaps(800, 640);
    EXPECT_EQ(tapSpan(taps, 0, 640).first, 0);
    EXPECT_EQ(tapSpan(taps, 0, 640).end, 800);
    // Plane pixel 1 shows in window pixels 1 and 2; pixel 2 in 2 and 3.
    EXPECT_EQ(tapSpan(taps, 1, 2).first, 1);
    EXPECT_EQ(tapSpan(taps, 1, 2).end, 3);
    EXPECT_EQ(tapSpan(taps, 2, 3).first, 2);
    EXPECT_EQ(tapSpan(taps, 2, 3).end, 4);
    // An empty plane span gives an empty window span; only the length matters, not where it lies.
    EXPECT_EQ(tapSpan(taps, 5, 5).end - tapSpan(taps, 5, 5).first, 0);
}

// The third argument is the second colour's share in 256ths, applied to each of the four bytes and
// rounded down. Share 64 takes 0xFF and 0 to 191 (0xBF), and 0 and 0xFF to 63 (0x3F); equal bytes
// such as the top 0xFF stay as they are.
TEST(ScaleTaps, MixingTakesEachByteInItsShare) {
    EXPECT_EQ(mixPixels(0xFF000000, 0xFFFFFFFF, 0), 0xFF000000u);
    EXPECT_EQ(mixPixels(0xFF000000, 0xFFFFFFFF, 128), 0xFF7F7F7Fu);
    EXPECT_EQ(mixPixels(0x00FF00FF, 0xFF00FF00, 64), 0x3FBF3FBFu);
}

TEST(SharpFill, PictureAsLargeAsTheWindowAllowsInFourToThree) {
    struct Case {
        int width, height;
        int left, top, pictureWidth, pictureHeight;
        bool taps;
    };
    // The tighter side sets the size and the rest is halved for the border: a height of 1080
    // allows a width of 1440, which leaves 480, so left is 240. In 300 x 1000 the width decides,
    // and the odd rest of 775 gives a top of 387.
    const Case cases[] = {
        {1920, 1080, 240, 0, 1440, 1080, true},
        {1366, 768, 171, 0, 1024, 768, true},
        {960, 720, 0, 0, 960, 720, true},
        {1280, 1000, 0, 20, 1280, 960, false},  // a whole factor: as whole fill
        {1920, 1440, 0, 0, 1920, 1440, false},
        {320, 240, 0, 0, 320, 240, true},  // smaller than the plane: all of it
        {300, 1000, 0, 387, 300, 225, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        const Letterbox box = letterboxFor(c.width, c.height, PictureFill::sharp);
        EXPECT_EQ(box.left, c.left);
        EXPECT_EQ(box.top, c.top);
        EXPECT_EQ(box.width, c.pictureWidth);
        EXPECT_EQ(box.height, c.pictureHeight);
        EXPECT_EQ(!box.columns.empty(), c.taps);
        if (!c.taps) {
            // Without taps the blit goes by the scale alone, so it has to be the one the default
            // fill would choose.
            EXPECT_EQ(box.scale, letterboxFor(c.width, c.height).scale);
        }
    }
}

constexpr std::uint32_t colours[16] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
                                       0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
                                       0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

bool isPaletteColour(std::uint32_t colour) {
    for (const std::uint32_t c : colours) {
        if (c == colour) return true;
    }
    return false;
}

// Cells of 8 x 16 plane pixels, each a colour of its own with its
// neighbours, as the meter's text and frames are.
std::vector<std::uint8_t> cellPlane() {
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(planeWidth * planeHeight));
    for (int y = 0; y < planeHeight; ++y) {
        for (int x = 0; x < planeWidth; ++x) {
            // A step to the right adds 5 and a step down adds 3, neither a multiple of 16, so
            // cells that share an edge differ in colour and each border can be seen.
            plane[static_cast<std::size_t>(y * planeWidth + x)] = static_cast<std::uint8_t>((x / 8 * 5 + y / 16 * 3) % 16);
        }
    }
    return plane;
}

struct Window {
    int width, height;
    std::vector<std::uint32_t> pixels;
    // The fill value is not among the colours, so pixels the blit did not touch can be told from
    // drawn ones.
    Window(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), 0xEEEEEEEE) {}
    // The target points into this window's pixels, with the row length in bytes, and is valid only
    // as long as the window lives.
    PixelTarget target() { return PixelTarget{reinterpret_cast<std::uint8_t*>(pixels.data()), width * 4, 4}; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

TEST(SharpFill, EdgesStayCrispAndTheCellsKeepTheirColours) {
    const std::vector<std::uint8_t> plane = cellPlane();
    // The factors are 2.25, 1.6 and 1.5. As each is above 1, a window pixel is narrower than a
    // plane pixel and can cover at most one border, which is why one mixed pixel is the limit.
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{1366, 768}, std::pair{960, 720}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        Window window(w, h);
        const Letterbox box = letterboxFor(w, h, PictureFill::sharp);
        blitRect(plane.data(), colours, box, window.target(), wholePlane);
        // One run length for each window column, kept from row to row, as the loop goes through
        // the picture row by row.
        std::vector<int> mixedRunDown(static_cast<std::size_t>(w), 0);
        for (int y = box.top; y < box.top + box.height; ++y) {
            const ScaleTap& row = box.rows[static_cast<std::size_t>(y - box.top)];
            int mixedRun = 0;
            for (int x = box.left; x < box.left + box.width; ++x) {
                const ScaleTap& column = box.columns[static_cast<std::size_t>(x - box.left)];
                const std::uint32_t got = window.at(x, y);
                // Where neither tap has a share in next, the window pixel lies within one plane
                // pixel and must have its exact colour.
                if (column.next == 0 && row.next == 0) {
                    ASSERT_EQ(got, colours[plane[static_cast<std::size_t>(row.first * planeWidth + column.first)]])
                        << x << "," << y;
                }
                // Across a row or down a column of plane pixels, a grey
                // edge is one window pixel wide.
                const bool mixed = !isPaletteColour(got);
                // Only rows that take from a single plane row are counted. A row across a border
                // between cells is mixed along its whole length, which is no blur sideways. The
                // count down the columns leaves out straddling columns for the same reason.
                if (row.next == 0) {
                    mixedRun = mixed ? mixedRun + 1 : 0;
                    ASSERT_LE(mixedRun, 1) << "a blurred edge at " << x << "," << y;
                }
                if (column.next == 0) {
                    int& down = mixedRunDown[static_cast<std::size_t>(x)];
                    down = mixed ? down + 1 : 0;
                    ASSERT_LE(down, 1) << "a blurred edge at " << x << "," << y;
                }
            }
        }
        // The 960 x 720 window is filled to its sides and has no pixel to the left of the picture.
        if (box.left > 0) {
            EXPECT_EQ(window.at(box.left - 1, box.top), 0xEEEEEEEEu) << "nothing outside the picture";
        }
    }
}

TEST(SharpFill, AChangedRectangleWritesWhatTheWholePictureWould) {
    const std::vector<std::uint8_t> plane = cellPlane();
    const Letterbox box = letterboxFor(1366, 768, PictureFill::sharp);
    Window whole(1366, 768);
    blitRect(plane.data(), colours, box, whole.target(), wholePlane);
    Window part(1366, 768);
    // The edges lie off the cell borders and off whole window pixels, since 101 * 1.6 is 161.6, so
    // the pixels at the rim mix colours from inside and outside the rectangle.
    const PixelRect rect{101, 33, 333, 130};
    blitRect(plane.data(), colours, box, part.target(), rect);
    const PixelRect inside = windowRectOf(box, rect);
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1366; ++x) {
            // Inside, the part must match the whole picture, or a partial update would leave
            // seams; outside, the fill must stand, so the blit writes no more than windowRectOf
            // tells the caller to send.
            const bool in = x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
            ASSERT_EQ(part.at(x, y), in ? whole.at(x, y) : 0xEEEEEEEEu) << x << "," << y;
        }
    }
    // The rectangle's edge pixels are mixtures with its neighbours: they
    // are inside what is sent.
    EXPECT_LE(inside.left, box.left + 101 * 1024 / 640);
    // The right edge is rounded up: 333 * 1.6 = 532.8 becomes 533, while the left one is rounded
    // down to 161, so that straddling pixels are included at both sides.
    EXPECT_GE(inside.right, box.left + (333 * 1024 + 639) / 640);
}

TEST(SharpFill, ASmallerWindowShowsTheMeanOfEachTwoByTwo) {
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(planeWidth * planeHeight), 0);
    plane[0] = 15;  // one white pixel of four: a quarter white
    Window window(320, 240);
    // At half size each tap has share 128 both across and down. White is halved twice, 255 to 127
    // to 63, which is 0x3F; the top byte is 0xFF in all four pixels and stays.
    blitRect(plane.data(), colours, letterboxFor(320, 240, PictureFill::sharp), window.target(), wholePlane);
    EXPECT_EQ(window.at(0, 0), 0xFF3F3F3Fu);
    EXPECT_EQ(window.at(1, 0), 0xFF000000u);
    EXPECT_EQ(window.at(319, 239), 0xFF000000u);
}

}  // namespace
}  // namespace taxameter
