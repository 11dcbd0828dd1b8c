// SPDX-License-Identifier: GPL-2.0-or-later
// The P command's flood fill. The meter never paints areas; this is the
// small scan-line form: every pixel reachable from the start through
// horizontal and vertical neighbours without crossing the border colour.
#include <algorithm>
#include <vector>

#include "services/draw/raster.h"
#include "services/screen/screen_state.h"

namespace taxameter {

namespace {

struct Seed {
    int x, y;
};

}  // namespace

void fillArea(ScreenState& screen, int x, int y, std::uint8_t paint, std::uint8_t border) {
    if (x < 0 || x >= screenWidth || y < 0 || y >= screenHeight) return;
    // Painted pixels may already have the paint colour, so what is closed
    // (border, or already visited) is kept apart from colours: one byte a
    // pixel, set for the border once, then for every pixel the walk passes.
    std::vector<std::uint8_t> closed(screen.pixels.size());
    std::transform(screen.pixels.begin(), screen.pixels.end(), closed.begin(),
                   [border](std::uint8_t colour) { return static_cast<std::uint8_t>(colour == border); });
    auto rowOf = [&](int py) { return closed.data() + static_cast<std::size_t>(py) * screenWidth; };
    std::vector<Seed> seeds{{x, y}};
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        std::uint8_t* const row = rowOf(seed.y);
        if (row[seed.x] != 0) continue;
        int left = seed.x;
        int right = seed.x;
        while (left > 0 && row[left - 1] == 0) --left;
        while (right < screenWidth - 1 && row[right + 1] == 0) ++right;
        writePixelRun(screen, seed.y, left, right, paint);
        std::fill(row + left, row + right + 1, std::uint8_t{1});
        for (const int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < 0 || ny >= screenHeight) continue;
            const std::uint8_t* const next = rowOf(ny);
            // One seed for each open run of the neighbouring row that touches
            // this one.
            for (int px = left; px <= right; ++px) {
                if (next[px] == 0 && (px == left || next[px - 1] != 0)) seeds.push_back({px, ny});
            }
        }
    }
}

}  // namespace taxameter
