// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/screen_fixture.h"

#include "support/whole_run.h"

namespace taxameter::testing {

namespace {

// The scan shared by the two searches below: `keep` gets a pixel's colour index and decides. The
// fixed order lets tests compare the result with a plain list.
template <typename Keep>
std::vector<Pixel> pixelsWhere(const ScreenState& screen, Keep keep) {
    std::vector<Pixel> found;
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            if (keep(pixelAt(screen, x, y))) found.push_back({x, y});
        }
    }
    return found;
}

}  // namespace

std::unique_ptr<ScreenState> graphicsScreen(std::uint8_t background) {
    const GraphicsRun run;
    // Built from the run's screen, because `run` ends with this function.
    auto screen = std::make_unique<ScreenState>(run.services.screen);
    // Comes after the mode has been selected and replaces only the pixels; the rest of the screen
    // state stays.
    screen->pixels.fill(background);
    return screen;
}

std::vector<Pixel> pixelsOfColour(const ScreenState& screen, std::uint8_t colour) {
    return pixelsWhere(screen, [colour](std::uint8_t index) { return index == colour; });
}

std::vector<Pixel> changedPixels(const ScreenState& screen, std::uint8_t background) {
    return pixelsWhere(screen, [background](std::uint8_t index) { return index != background; });
}

}  // namespace taxameter::testing
