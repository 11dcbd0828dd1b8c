// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "services/draw/draw.h"
#include "support/screen_fixture.h"

namespace taxameter::testing {
namespace {

// Checks drawLine against a plain integer stepping loop that serves as the reference. drawnPixels
// draws one line on a fresh screen and returns its pixels; steppedPixels works out the same list
// without a screen, and the tests compare the two. For clipped lines the reference gets the end
// points already moved to the screen edge. The remaining tests cover rounding of fractional
// coordinates, the pen, the 16-bit range and text mode.
constexpr std::uint8_t background = 9;
constexpr int colour = 14;

// The stepping rule, pixel by pixel, for end points on the screen: ordered
// left to right, the error term starts at 2 minor - major, a value >= 0
// steps the minor coordinate.
std::vector<Pixel> steppedPixels(int x1, int y1, int x2, int y2) {
    // After the swap x only ever grows, and a line drawn backwards goes through the same error
    // terms. Without it, ties could fall on different pixels in the two directions.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int dx = x2 - x1;
    const int dy = std::abs(y2 - y1);
    // A horizontal line gets -1 here without harm: minor is 0, so the error term stays negative
    // and y is never stepped.
    const int sy = y2 > y1 ? 1 : -1;
    std::vector<Pixel> pixels{{x1, y1}};
    int x = x1;
    int y = y1;
    const bool xMajor = dx >= dy;
    const int major = xMajor ? dx : dy;
    const int minor = xMajor ? dy : dx;
    // For (0, 0)-(2, 1), major is 2 and minor 1, so the error starts at 0. That steps y, giving
    // (1, 1) and error -2; the next step moves x alone, giving (2, 1).
    int error = 2 * minor - major;
    for (int step = 0; step < major; ++step) {
        const bool stepMinor = error >= 0;
        error += stepMinor ? 2 * minor - 2 * major : 2 * minor;
        if (xMajor) {
            ++x;
            if (stepMinor) y += sy;
        } else {
            y += sy;
            if (stepMinor) ++x;
        }
        pixels.push_back({x, y});
    }
    // A line that rises to the right is produced bottom row first, while the screen is read from
    // the top, so the list must be put in row order before comparing.
    std::sort(pixels.begin(), pixels.end(), [](Pixel a, Pixel b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    return pixels;
}

std::vector<Pixel> drawnPixels(int x1, int y1, int x2, int y2) {
    auto screen = graphicsScreen(background);
    drawLine(*screen, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
             static_cast<float>(y2), colour);
    // Fails if the line touched a pixel in some other colour, which the returned list alone would
    // not show.
    EXPECT_TRUE(pixelsOfColour(*screen, colour) == changedPixels(*screen, background));
    return pixelsOfColour(*screen, colour);
}

TEST(Line, TheTwoExamplesSetTheSamePixelsInEitherDirection) {
    const std::vector<Pixel> xMajor = {{0, 0}, {1, 1}, {2, 1}};
    EXPECT_EQ(drawnPixels(0, 0, 2, 1), xMajor);
    EXPECT_EQ(drawnPixels(2, 1, 0, 0), xMajor);
    // A tie in the error term steps the minor coordinate.
    const std::vector<Pixel> yMajor = {{0, 0}, {1, 1}, {1, 2}};
    EXPECT_EQ(drawnPixels(0, 0, 1, 2), yMajor);
    EXPECT_EQ(drawnPixels(1, 2, 0, 0), yMajor);
}

TEST(Line, EachOctantFollowsTheSteppingRule) {
    struct Direction {
        int dx, dy;
    };
    const std::vector<Direction> directions = {
        {7, 3}, {3, 7}, {-3, 7}, {-7, 3}, {-7, -3}, {-3, -7}, {3, -7}, {7, -3},
        {5, 5}, {-5, 5}, {4, 2}, {2, -4}, {0, 6}, {0, -6}, {6, 0}, {-6, 0}, {0, 0}};
    for (const Direction d : directions) {
        SCOPED_TRACE(::testing::Message() << "(" << d.dx << ", " << d.dy << ")");
        const std::vector<Pixel> drawn = drawnPixels(100, 100, 100 + d.dx, 100 + d.dy);
        EXPECT_EQ(drawn, steppedPixels(100, 100, 100 + d.dx, 100 + d.dy));
        // One pixel for each step along the major axis plus the start: (7, 3) sets 8 pixels, and
        // (0, 0) sets one.
        EXPECT_EQ(drawn.size(), static_cast<std::size_t>(std::max(std::abs(d.dx), std::abs(d.dy)) + 1));
    }
}

TEST(Line, RunsSetTheSamePixelsAsTheSteppingLoop) {
    // The fixed seed makes a failing line come back on the next run.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> anyX(0, screenWidth - 1);
    std::uniform_int_distribution<int> anyY(0, screenHeight - 1);
    for (int i = 0; i < 300; ++i) {
        const int x1 = anyX(random);
        const int y1 = anyY(random);
        const int x2 = anyX(random);
        // Every third line horizontal, the rest anywhere.
        const int y2 = i % 3 == 0 ? y1 : anyY(random);
        SCOPED_TRACE(::testing::Message() << "(" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ")");
        ASSERT_EQ(drawnPixels(x1, y1, x2, y2), steppedPixels(x1, y1, x2, y2));
    }
}

TEST(Line, ClipsToTheScreenAtTheNearestPixelOfTheCrossing) {
    std::vector<Pixel> rowFive;
    for (int x = 0; x <= 10; ++x) rowFive.push_back({x, 5});
    EXPECT_EQ(drawnPixels(-10, 5, 10, 5), rowFive);
    // Crosses x = 0 at y = 1 exactly, and x = 639 / y = 479 at the corner.
    EXPECT_EQ(drawnPixels(-3, 0, 6, 3), steppedPixels(0, 1, 6, 3));
    EXPECT_EQ(drawnPixels(630, 470, 650, 490), steppedPixels(630, 470, 639, 479));
    // Crosses y = 0 at x = 2 2/3, which is taken to 3, not cut to 2.
    EXPECT_EQ(drawnPixels(0, -2, 4, 1), steppedPixels(3, 0, 4, 1));
    // At y = 0 the line is at x = 20.001 and at y = 479 at about 20.29. Both round to 20, so the
    // visible part is a vertical column of 480 pixels.
    EXPECT_EQ(drawnPixels(20, -2, 26, 10000), steppedPixels(20, 0, 20, 479));
    EXPECT_EQ(drawnPixels(-100, 240, 740, 240), steppedPixels(0, 240, 639, 240));
    // Beside the screen, and past its corner.
    EXPECT_TRUE(drawnPixels(-10, 5, 5, -10).empty());
    EXPECT_TRUE(drawnPixels(-5, -5, -5, 300).empty());
    EXPECT_TRUE(drawnPixels(700, 500, 700, 500).empty());
}

TEST(Line, RoundsHalfwayToEvenMasksTheColourAndLeavesThePenAtTheEnd) {
    auto screen = graphicsScreen(background);
    // The ends round to (0, 2) and (4, 2): 0.5 and 2.5 go down to the even number, 3.5 goes up to
    // it. Colour 144 is masked to 0.
    drawLine(*screen, 0.5F, 2.5F, 3.5F, 2.5F, 144);
    EXPECT_EQ(pixelsOfColour(*screen, 0), (std::vector<Pixel>{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}));
    EXPECT_EQ(Pixel(screen->penX, screen->penY), Pixel(4, 2));

    screen->lineColour = 6;
    drawLine(*screen, 10.4F, 20.6F, 10.6F, 21.5F, std::nullopt);
    EXPECT_EQ(pixelsOfColour(*screen, 6), (std::vector<Pixel>{{10, 21}, {11, 22}}));
    EXPECT_EQ(Pixel(screen->penX, screen->penY), Pixel(11, 22));

    // Below zero too, where the pen shows the rounded end.
    const std::pair<float, int> negatives[] = {{-0.5F, 0}, {-1.5F, -2}, {-2.5F, -2}, {-3.4F, -3}, {-3.6F, -4}};
    for (const auto& [value, rounded] : negatives) {
        // The end points that round below zero are off the screen, so the pen is what reveals the
        // rounding.
        drawLine(*screen, 0, 0, value, value, 1);
        EXPECT_EQ(Pixel(screen->penX, screen->penY), Pixel(rounded, rounded)) << value;
    }
}

TEST(Line, CoordinatesBeyondSixteenBitsOverflowAndTextModeFails) {
    auto screen = graphicsScreen();
    // The range is tested after rounding. 32767.4 becomes 32767 and fits, the tie 32767.5 goes to
    // the even 32768 and overflows, and the tie -32768.5 goes to the even -32768 and still fits. A
    // result of 0 means nothing was raised.
    EXPECT_EQ(raisedErrorOf([&] { drawLine(*screen, 0, 0, 32767.4F, 0, 1); }), 0);
    EXPECT_EQ(raisedErrorOf([&] { drawLine(*screen, 0, 0, 32767.5F, 0, 1); }), 6);
    EXPECT_EQ(raisedErrorOf([&] { drawLine(*screen, -32768.5F, 0, 0, 0, 1); }), 0);
    EXPECT_EQ(raisedErrorOf([&] { drawLine(*screen, 0, 0, 1e30F, 0, 1); }), 6);
    EXPECT_EQ(raisedErrorOf([&] { drawLine(*screen, 0, 0, 32768, 0, 1); }), 6);
    EXPECT_EQ(raisedErrorOf([&] { drawLine(*screen, -32769, 0, 0, 0, 1); }), 6);
    // NaN has no rounded value and counts as an overflow, too.
    EXPECT_EQ(raisedErrorOf([&] { drawLine(*screen, std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 1); }), 6);
    screen->mode = ScreenMode::text80x25;
    EXPECT_EQ(raisedErrorOf([&] { drawLine(*screen, 0, 0, 5, 5, 1); }), 5);
}

}  // namespace
}  // namespace taxameter::testing
