// SPDX-License-Identifier: GPL-2.0-or-later
// The P command's flood fill against the plainest possible flood: a queue of
// pixels, each passing to its four neighbours unless they are border or
// already reached. Speckled screens give areas of every shape: runs that
// split and join, holes, pixels that already have the paint colour.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "services/draw/draw.h"
#include "support/screen_fixture.h"

namespace taxameter::testing {
namespace {

struct FillCase {
    const char* name;
    int borderPercent;   // of the pixels in the border colour
    std::uint8_t paint;  // what the fill paints
    std::uint8_t border;
    int x, y;  // start
};

// Every pixel gets the border colour with the given chance, otherwise one of
// the colours 0..3 (borders are chosen outside them), so some already have
// the paint colour.
std::unique_ptr<ScreenState> speckledScreen(int borderPercent, std::uint8_t border, unsigned seed) {
    auto screen = graphicsScreen();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> other(0, 3);
    for (auto& pixel : screen->pixels) {
        pixel = percent(random) < borderPercent ? border : static_cast<std::uint8_t>(other(random));
    }
    return screen;
}

void referenceFill(ScreenState& screen, int x, int y, std::uint8_t paint, std::uint8_t border) {
    if (x < 0 || x >= screenWidth || y < 0 || y >= screenHeight || pixelAt(screen, x, y) == border) return;
    std::vector<bool> reached(screen.pixels.size());
    std::deque<Pixel> queue{{x, y}};
    reached[static_cast<std::size_t>(y) * screenWidth + x] = true;
    while (!queue.empty()) {
        const Pixel p = queue.front();
        queue.pop_front();
        screen.pixels[static_cast<std::size_t>(p.y) * screenWidth + p.x] = paint;
        for (const Pixel n : std::array<Pixel, 4>{{{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}}}) {
            if (n.x < 0 || n.x >= screenWidth || n.y < 0 || n.y >= screenHeight) continue;
            const std::size_t index = static_cast<std::size_t>(n.y) * screenWidth + n.x;
            if (reached[index] || screen.pixels[index] == border) continue;
            reached[index] = true;
            queue.push_back(n);
        }
    }
}

TEST(AreaFill, PaintsExactlyWhatAPlainFloodReaches) {
    const std::vector<FillCase> cases = {
        {"open screen", 0, 7, 7, 320, 240},
        {"sparse border, corner start", 10, 6, 9, 0, 0},
        {"many small areas", 35, 6, 9, 17, 300},
        {"near the percolation edge", 42, 2, 9, 639, 479},
        {"paint already present", 30, 1, 9, 100, 100},
        {"paint equal to the border", 30, 9, 9, 200, 50},
        {"start on the border", 100, 4, 9, 5, 5},
        {"start off the screen", 20, 4, 9, 640, 10},
    };
    for (const FillCase& c : cases) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            auto screen = speckledScreen(c.borderPercent, c.border, seed);
            auto expected = speckledScreen(c.borderPercent, c.border, seed);
            DrawState draw;
            // The pen moves by B M; off the screen it stays where it is put.
            runDrawCommands(*screen, draw,
                            "bm" + std::to_string(c.x) + "," + std::to_string(c.y) + " p" + std::to_string(c.paint) +
                                "," + std::to_string(c.border));
            referenceFill(*expected, c.x, c.y, c.paint, c.border);
            ASSERT_EQ(screen->pixels, expected->pixels);
        }
    }
}

}  // namespace
}  // namespace taxameter::testing
