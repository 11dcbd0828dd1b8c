// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "services/draw/draw.h"
#include "support/screen_fixture.h"

namespace taxameter::testing {
namespace {

// Draws filled boxes and box outlines on a fresh graphics screen filled with colour 9, then
// compares the changed pixels, the colours and the pen with what is expected. Colour 9 differs
// from every colour drawn here, so no painted pixel can pass for an untouched one. The expected
// pixel lists are in row order, the order in which the screen helpers report them.
constexpr std::uint8_t background = 9;

// Both edges are inclusive, so 5..10 by 15..20 gives 6 x 6 = 36 pixels.
std::vector<Pixel> rectangle(int left, int top, int right, int bottom) {
    std::vector<Pixel> pixels;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) pixels.push_back({x, y});
    }
    return pixels;
}

TEST(FilledBox, NormalisesTheCornersAndLeavesThePenAtTheSecond) {
    auto screen = graphicsScreen(background);
    drawFilledBox(*screen, 10, 20, 5, 15, 3);
    EXPECT_EQ(changedPixels(*screen, background), rectangle(5, 15, 10, 20));
    EXPECT_EQ(pixelsOfColour(*screen, 3).size(), 36U);
    EXPECT_EQ(Pixel(screen->penX, screen->penY), Pixel(5, 15));
}

TEST(FilledBox, IsClippedToTheScreen) {
    struct Case {
        float x1, y1, x2, y2;
        std::vector<Pixel> expected;
    };
    const std::vector<Case> cases = {
        {-5, -5, 1, 2, rectangle(0, 0, 1, 2)},
        {637, 470, 700, 900, rectangle(637, 470, 639, 479)},
        {-20, -20, -1, 100, {}},
        {640, 0, 700, 10, {}},
        // A segment of the read-outs: 2 x 11 pixels.
        {125, 164, 126, 174, rectangle(125, 164, 126, 174)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << ", " << c.y1 << " - " << c.x2 << ", " << c.y2);
        auto screen = graphicsScreen(background);
        // Colours keep their low four bits: 144 is 9 x 16 + 0, so the box appears in colour 0.
        drawFilledBox(*screen, c.x1, c.y1, c.x2, c.y2, 144);
        EXPECT_EQ(changedPixels(*screen, background), c.expected);
        EXPECT_EQ(pixelsOfColour(*screen, 0), c.expected);
        // Clipping limits the pixels but not the pen, which ends at (700, 900) in the second case.
        EXPECT_EQ(Pixel(screen->penX, screen->penY),
                  Pixel(static_cast<int>(c.x2), static_cast<int>(c.y2)));
    }
}

TEST(FilledBox, UsesTheLineColourWithoutOneAndFailsInTextMode) {
    auto screen = graphicsScreen(background);
    screen->lineColour = 12;
    drawFilledBox(*screen, 1, 1, 2, 2, std::nullopt);
    EXPECT_EQ(pixelsOfColour(*screen, 12), rectangle(1, 1, 2, 2));
    screen->mode = ScreenMode::text80x25;
    EXPECT_EQ(raisedErrorOf([&] { drawFilledBox(*screen, 5, 5, 6, 6, 1); }), 5);
    EXPECT_TRUE(pixelsOfColour(*screen, 1).empty());
}

TEST(BoxOutline, DrawsTheFourSidesWithTheirCorners) {
    auto screen = graphicsScreen(background);
    // The outline is 4 wide and 3 high: 4 + 4 + 2 = 10 pixels, with (11, 11) and (12, 11) left as
    // background.
    drawBoxOutline(*screen, 13, 12, 10, 10, 2);
    EXPECT_EQ(changedPixels(*screen, background),
              (std::vector<Pixel>{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {10, 11}, {13, 11},
                                  {10, 12}, {11, 12}, {12, 12}, {13, 12}}));
    EXPECT_EQ(Pixel(screen->penX, screen->penY), Pixel(10, 10));
}

}  // namespace
}  // namespace taxameter::testing
