/*
 * Checks the way from a window size to its pixels: letterboxFor places the 640 x 480 plane in the
 * window, windowRowsOf turns plane rows into window rows, changedRows finds the rows that need
 * drawing, and blitRows writes them through a colour table. The blit tests share a patterned plane
 * and a window filled with a marker byte. They blit into it and read the pixels back, so a wrong
 * position shows as well as a write outside the picture.
 */
#include "platform/frame_blit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace taxameter {
namespace {

TEST(Letterbox, LargestWholeScaleCentredAndClippedToSmallWindows) {
    struct Case {
        int width, height;
        Letterbox expected;
    };
    // The margins are half of what the picture leaves free, rounded down: 1279 - 640 = 639 gives
    // 319 on the left, and 959 - 480 = 479 gives 239 at the top.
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

TEST(Letterbox, WindowRowsOfPlaneRows) {
    const Letterbox box = letterboxFor(1920, 1080);  // scale 2, top 60
    // A plane row starts at top + row * scale and `end` is one past the last row: rows 10 to 12
    // give 60 + 20 = 80 and 60 + 24 = 84.
    EXPECT_EQ(windowRowsOf(box, 0, 480).first, 60);
    EXPECT_EQ(windowRowsOf(box, 0, 480).end, 1020);
    EXPECT_EQ(windowRowsOf(box, 10, 12).first, 80);
    EXPECT_EQ(windowRowsOf(box, 10, 12).end, 84);
    const Letterbox small = letterboxFor(640, 100);  // rows past the window are not there
    EXPECT_EQ(windowRowsOf(small, 90, 480).first, 90);
    EXPECT_EQ(windowRowsOf(small, 90, 480).end, 100);
    // A band wholly below the window must come out empty, with both ends held at the window's
    // height, and not with `first` beyond `end`.
    EXPECT_EQ(windowRowsOf(small, 200, 480).first, 100);
    EXPECT_EQ(windowRowsOf(small, 200, 480).end, 100);
}

TEST(ChangedRows, FromTheFirstToTheLastRowThatDiffers) {
    std::vector<std::uint8_t> shown(static_cast<std::size_t>(planeWidth * planeHeight), 4);
    std::vector<std::uint8_t> current = shown;
    // Equal planes give an empty range; where it lies is left open, so only first == end is
    // checked.
    EXPECT_EQ(changedRows(shown.data(), current.data()).first, changedRows(shown.data(), current.data()).end);
    const auto change = [&](int x, int y) { current[static_cast<std::size_t>(y * planeWidth + x)] = 9; };
    change(639, 435);  // a clock digit's last column
    EXPECT_EQ(changedRows(shown.data(), current.data()).first, 435);
    EXPECT_EQ(changedRows(shown.data(), current.data()).end, 436);
    // `shown` stays as it was, so the changes add up: rows 164 and 435 give one range that also
    // takes in the equal rows between them.
    change(0, 164);
    EXPECT_EQ(changedRows(shown.data(), current.data()).first, 164);
    EXPECT_EQ(changedRows(shown.data(), current.data()).end, 436);
    // The plane's first and last rows are the limits of the search in both directions.
    change(5, 0);
    change(5, 479);
    EXPECT_EQ(changedRows(shown.data(), current.data()).first, 0);
    EXPECT_EQ(changedRows(shown.data(), current.data()).end, 480);
}

// A window of 32-bit pixels filled with a marker, so that what the blit
// must not touch shows.
struct Window {
    int width, height, bytesPerPixel;
    std::vector<std::uint8_t> memory;
    Window(int w, int h, int bpp = 4)
        : width(w), height(h), bytesPerPixel(bpp), memory(static_cast<std::size_t>(w * h * bpp), 0xEE) {}
    // Points into `memory`, so the target is good only while this window lives. Rows follow each
    // other without padding.
    PixelTarget target() { return PixelTarget{memory.data(), width * bytesPerPixel, bytesPerPixel}; }
    // Puts the bytes together with the lowest address as the low byte. With three bytes a pixel
    // the top 8 bits stay 0.
    std::uint32_t at(int x, int y) const {
        std::uint32_t value = 0;
        for (int b = bytesPerPixel - 1; b >= 0; --b) {
            value = value << 8 | memory[static_cast<std::size_t>((y * width + x) * bytesPerPixel + b)];
        }
        return value;
    }
};

// No entry equals 0xEEEEEEEE, so a pixel that was written can't pass for an untouched one.
constexpr std::uint32_t colours[16] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
                                       0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
                                       0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

std::vector<std::uint8_t> speckledPlane() {
    std::vector<std::uint8_t> plane(static_cast<std::size_t>(planeWidth * planeHeight));
    for (int y = 0; y < planeHeight; ++y) {
        // The index moves by 7 from column to column and by 3 from row to row, modulo 16, so a
        // picture shifted by one pixel does not match.
        for (int x = 0; x < planeWidth; ++x) plane[static_cast<std::size_t>(y * planeWidth + x)] = (x * 7 + y * 3) % 16;
    }
    return plane;
}

// The way back from window to plane, for pixels inside the picture only. At scale 2 and top 60,
// window rows 80 and 81 both come from plane row 10.
std::uint32_t expectedAt(const std::vector<std::uint8_t>& plane, const Letterbox& box, int x, int y) {
    return colours[plane[static_cast<std::size_t>((y - box.top) / box.scale * planeWidth + (x - box.left) / box.scale)]];
}

TEST(Blit, EveryWindowPixelOfThePictureShowsItsPlanePixelAndNothingElseIsWritten) {
    const std::vector<std::uint8_t> plane = speckledPlane();
    // Scale 1 without margins, then scale 2 with wide margins, then scale 2 with margins of 10 and
    // 20 pixels.
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}, std::pair{1300, 1000}}) {
        Window window(w, h);
        const Letterbox box = letterboxFor(w, h);
        blitRows(plane.data(), colours, box, window.target(), 0, planeHeight);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
                const std::uint32_t expected = inside ? expectedAt(plane, box, x, y) : 0xEEEEEEEE;
                if (window.at(x, y) != expected) {
                    // FAIL leaves the test at the first wrong pixel; otherwise a bad blit could
                    // report each of some two million.
                    FAIL() << w << " x " << h << ": pixel " << x << "," << y << " is " << std::hex << window.at(x, y)
                           << ", not " << expected;
                }
            }
        }
    }
}

TEST(Blit, ABandOfRowsWritesOnlyItsWindowRows) {
    const std::vector<std::uint8_t> plane = speckledPlane();
    Window window(1920, 1440);  // scale 3
    const Letterbox box = letterboxFor(1920, 1440);
    blitRows(plane.data(), colours, box, window.target(), 100, 102);
    for (int y = 0; y < 1440; ++y) {
        // Plane rows 100 and 101 at scale 3 and top 0: 100 * 3 = 300 up to, but not including, 102
        // * 3 = 306.
        const bool inBand = y >= 300 && y < 306;
        EXPECT_EQ(window.at(5, y), inBand ? expectedAt(plane, box, 5, y) : 0xEEEEEEEEu) << "row " << y;
    }
}

TEST(Blit, NarrowerPixelsTakeTheMappedValuesLowBytes) {
    const std::vector<std::uint8_t> plane = speckledPlane();
    Window window(640, 480, 3);
    blitRows(plane.data(), colours, letterboxFor(640, 480), window.target(), 0, planeHeight);
    EXPECT_EQ(window.at(1, 0), colours[7] & 0xFFFFFF);
    // The last pixel shows a wrong row length, which would add up over the rows: 4473 + 1437 =
    // 5910, and 5910 % 16 = 6.
    EXPECT_EQ(window.at(639, 479), colours[(639 * 7 + 479 * 3) % 16] & 0xFFFFFF);
}

}  // namespace
}  // namespace taxameter
