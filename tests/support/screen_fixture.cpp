#include "support/screen_fixture.h"

namespace taxameter::testing {

namespace {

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
    auto screen = std::make_unique<ScreenState>();
    screen->mode = ScreenMode::graphics640x480;
    screen->pixels.fill(background);
    screen->textColour = screen->lineColour = screen->drawColour = 15;
    screen->penX = 320;
    screen->penY = 240;
    return screen;
}

std::vector<Pixel> pixelsOfColour(const ScreenState& screen, std::uint8_t colour) {
    return pixelsWhere(screen, [colour](std::uint8_t index) { return index == colour; });
}

std::vector<Pixel> changedPixels(const ScreenState& screen, std::uint8_t background) {
    return pixelsWhere(screen, [background](std::uint8_t index) { return index != background; });
}

}  // namespace taxameter::testing
