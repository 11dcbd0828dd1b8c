#include "services/screen/screen_state.h"

namespace taxameter {

void writePixelRun(ScreenState& screen, int y, int x1, int x2, std::uint8_t colour) {
    std::uint8_t* row = screen.pixels.data() + static_cast<std::size_t>(y) * screenWidth;
    bool changed = false;
    for (int x = x1; x <= x2; ++x) {
        changed = changed || row[x] != colour;
        row[x] = colour;
    }
    if (changed) ++screen.version;
}

Rgb egaColour(std::uint8_t colourNumber) {
    // Bits 2/1/0 are red/green/blue at two thirds, bits 5/4/3 at one third.
    auto level = [colourNumber](int high, int low) {
        const int value = ((colourNumber >> high) & 1) * 2 + ((colourNumber >> low) & 1);
        return static_cast<std::uint8_t>(value * 0x55);
    };
    return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

}  // namespace taxameter
