// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/common/frame_present.h"

namespace taxameter::testing {
namespace {

// Checks how a changed picture reaches a window by its changed rectangles alone. frameUpdate
// compares a FrameView with a ShownPicture, the copy of what one buffer shows, and returns the
// rectangles that differ; blitUpdate writes these through the palette. noteShown then brings the
// copy up to date and must get the same view and update, or the next comparison starts from the
// wrong picture. Row and block versions narrow the search, while a new palette or an invalid copy
// makes the whole picture go out.
struct Frame {
    // One byte for each pixel, row after row: pixel (x, y) is at y * planeWidth + x and holds an
    // index into the palette.
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(planeWidth * planeHeight, 0);
    std::array<std::uint8_t, 16> palette{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    // The view points into this frame's own arrays, so the frame must outlive it, and later writes
    // to the pixels show through a view already taken.
    FrameView view() const { return FrameView{pixels.data(), palette.data(), 1}; }
};

// A fresh ShownPicture holds nothing to compare with, so the first update is the whole picture as
// one rectangle.
TEST(FramePresent, SendsAllFirstThenOnlyTheRunsOfRowsThatChanged) {
    Frame frame;
    ShownPicture shown;
    FrameUpdate update = frameUpdate(shown, frame.view());
    ASSERT_TRUE(update.whole);
    ASSERT_EQ(update.count, 1);
    noteShown(shown, frame.view(), update);
    EXPECT_EQ(frameUpdate(shown, frame.view()).count, 0) << "nothing changed, nothing goes out";

    // The clock's and the amount's digits change far apart: two rectangles,
    // each as wide as its changes.
    frame.pixels[100 * planeWidth + 30] = 9;
    // Rows 100 and 101 touch and become one rectangle that spans both changes: left is the smaller
    // x, 30, and right is one past the larger, 41. Bottom is likewise one past the last row, 102.
    frame.pixels[101 * planeWidth + 40] = 9;
    frame.pixels[400 * planeWidth + 600] = 12;
    update = frameUpdate(shown, frame.view());
    EXPECT_FALSE(update.whole);
    ASSERT_EQ(update.count, 2);
    EXPECT_EQ(update.rects[0].top, 100);
    EXPECT_EQ(update.rects[0].bottom, 102);
    EXPECT_EQ(update.rects[0].left, 30);
    EXPECT_EQ(update.rects[0].right, 41);
    EXPECT_EQ(update.rects[1].top, 400);
    EXPECT_EQ(update.rects[1].left, 600);
    noteShown(shown, frame.view(), update);
    EXPECT_EQ(frameUpdate(shown, frame.view()).count, 0) << "what was sent is what is shown";
    EXPECT_EQ(shown.pixels[400 * planeWidth + 600], 12);
}

// Two pictures shown by turns (a double buffer): each compares the rows
// changed since its own version, so the older one also gets what changed
// before the newer one's present.
TEST(FramePresent, WithRowVersionsComparesOnlyTheRowsChangedSinceTheVersionShown) {
    Frame frame;
    std::array<std::uint64_t, planeHeight> rowVersions{};
    // Taken once and kept, because the view carries the version that the changes below count up; a
    // new frame.view() would start at 1 again and have no row versions.
    FrameView view = frame.view();
    view.rowVersions = rowVersions.data();
    // Stands in for drawing: flips a pixel, raises the picture's version and stamps the row with
    // it. The two must go together, as a row without a stamp is not compared.
    const auto change = [&](int x, int y) {
        frame.pixels[static_cast<std::size_t>(y * planeWidth + x)] ^= 1;
        rowVersions[static_cast<std::size_t>(y)] = ++view.version;
    };
    ShownPicture front;
    ShownPicture back;
    // Both copies start at version 1. The change in row 100 is version 2 and the one in row 300
    // version 3.
    noteShown(front, view, frameUpdate(front, view));
    noteShown(back, view, frameUpdate(back, view));
    change(30, 100);
    FrameUpdate update = frameUpdate(front, view);
    ASSERT_EQ(update.count, 1);
    noteShown(front, view, update);
    change(7, 300);
    frame.pixels[200 * planeWidth + 5] ^= 1;  // a change the versions do not name: not looked for
    // The back copy is still at version 1, so rows 100 and 300 are both newer. The front copy was
    // noted at version 2 and below gets row 300 alone.
    update = frameUpdate(back, view);
    ASSERT_EQ(update.count, 2) << "both changes since the back picture's version";
    EXPECT_EQ(update.rects[0].top, 100);
    EXPECT_EQ(update.rects[1].top, 300);
    noteShown(back, view, update);
    update = frameUpdate(front, view);
    ASSERT_EQ(update.count, 1);
    EXPECT_EQ(update.rects[0].top, 300);
    EXPECT_EQ(frameUpdate(back, view).count, 0) << "nothing changed since the back picture's present";
    front.valid = false;
    EXPECT_TRUE(frameUpdate(front, view).whole) << "a spoilt copy sends all, versions or none";
}

// With the blocks' versions too, a changed row is compared only in its
// blocks changed since.
TEST(FramePresent, WithBlockVersionsComparesOnlyTheBlocksChangedSince) {
    Frame frame;
    std::array<std::uint64_t, planeHeight> rowVersions{};
    std::array<std::uint64_t, planeHeight * versionBlocks> blockVersions{};
    FrameView view = frame.view();
    view.rowVersions = rowVersions.data();
    view.blockVersions = blockVersions.data();
    ShownPicture shown;
    noteShown(shown, view, frameUpdate(shown, view));
    const auto change = [&](int x, int y) {
        frame.pixels[static_cast<std::size_t>(y * planeWidth + x)] ^= 1;
        // The row and its block get the same new version; the row's stamp leads the search to the
        // row, the block's to the part of it to compare.
        rowVersions[static_cast<std::size_t>(y)] = ++view.version;
        blockVersions[static_cast<std::size_t>(y * versionBlocks + x / versionBlockWidth)] = view.version;
    };
    change(70, 100);
    change(200, 101);
    change(127, 101);  // another block of the same row
    frame.pixels[100 * planeWidth + 600] ^= 1;  // a block the versions do not name: not looked for
    // Row 100 is marked as changed, so comparing it whole would also find x = 600 and give a right
    // edge of 601. The expected 201 comes from the change at x = 200 and shows that unmarked
    // blocks are left out.
    const FrameUpdate update = frameUpdate(shown, view);
    ASSERT_EQ(update.count, 1);
    EXPECT_EQ(update.rects[0].left, 70);
    EXPECT_EQ(update.rects[0].right, 201);
    EXPECT_EQ(update.rects[0].top, 100);
    EXPECT_EQ(update.rects[0].bottom, 102);
}

TEST(FramePresent, APaletteChangeOrASpoiltCopySendsAll) {
    Frame frame;
    ShownPicture shown;
    noteShown(shown, frame.view(), frameUpdate(shown, frame.view()));
    // No pixel uses entry 3, as the plane is all zeros, yet the whole picture goes out: palettes
    // are compared by their entries, not by what the picture uses.
    frame.palette[3] = 21;
    EXPECT_TRUE(frameUpdate(shown, frame.view()).whole);
    // Brings the copy up to the new palette, so that the last check can only be due to the cleared
    // valid flag.
    noteShown(shown, frame.view(), frameUpdate(shown, frame.view()));
    shown.valid = false;  // an expose
    EXPECT_TRUE(frameUpdate(shown, frame.view()).whole);
}

TEST(FramePresent, BlitsOnlyTheUpdatesRectanglesThroughThePalette) {
    Frame frame;
    ShownPicture shown;
    noteShown(shown, frame.view(), frameUpdate(shown, frame.view()));
    frame.pixels[2 * planeWidth + 5] = 6;
    const FrameUpdate update = frameUpdate(shown, frame.view());
    std::uint32_t colours[16];
    paletteColours(frame.palette.data(), colours,
                   [](Rgb rgb) { return std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | rgb.b; });
    EXPECT_EQ(colours[6], 0xAA5500U) << "colour 20 is brown";
    // The fill value is in no way a result of the palette, so a pixel that still holds it was not
    // written.
    std::vector<std::uint32_t> window(planeWidth * planeHeight, 0xDEADBEEF);
    // A window of the plane's own size gives scale 1 and no border, so plane and window share the
    // same index. Pixel value 6 picks palette entry 20, which was packed as 0xAA5500.
    blitUpdate(update, frame.view(), colours, letterboxFor(planeWidth, planeHeight),
               PixelTarget{reinterpret_cast<std::uint8_t*>(window.data()), planeWidth * 4, 4});
    EXPECT_EQ(window[2 * planeWidth + 5], 0xAA5500U);
    EXPECT_EQ(window[300 * planeWidth + 5], 0xDEADBEEFU) << "rows that did not change are not written";
}

}  // namespace
}  // namespace taxameter::testing
