// The P command's flood fill. The meter never paints areas; this is the
// small scan-line form: every pixel reachable from the start through
// horizontal and vertical neighbours without crossing the border colour.
#include <vector>

#include "services/draw/raster.h"
#include "services/screen/screen_state.h"

namespace taxameter {

namespace {

struct Seed {
    int x, y;
};

std::size_t cellIndex(int x, int y) {
    return static_cast<std::size_t>(y) * screenWidth + static_cast<std::size_t>(x);
}

}  // namespace

void fillArea(ScreenState& screen, int x, int y, std::uint8_t paint, std::uint8_t border) {
    if (x < 0 || x >= screenWidth || y < 0 || y >= screenHeight) return;
    // Painted pixels may already have the paint colour, so visits are kept
    // apart from colours.
    std::vector<bool> visited(static_cast<std::size_t>(screenWidth) * screenHeight);
    auto open = [&](int px, int py) { return !visited[cellIndex(px, py)] && pixelAt(screen, px, py) != border; };
    std::vector<Seed> seeds{{x, y}};
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        if (!open(seed.x, seed.y)) continue;
        int left = seed.x;
        int right = seed.x;
        while (left > 0 && open(left - 1, seed.y)) --left;
        while (right < screenWidth - 1 && open(right + 1, seed.y)) ++right;
        writePixelRun(screen, seed.y, left, right, paint);
        for (int px = left; px <= right; ++px) visited[cellIndex(px, seed.y)] = true;
        for (const int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < 0 || ny >= screenHeight) continue;
            for (int px = left; px <= right; ++px) {
                if (open(px, ny) && (px == left || !open(px - 1, ny))) seeds.push_back({px, ny});
            }
        }
    }
}

}  // namespace taxameter
