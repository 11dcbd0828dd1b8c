#include "services/screen/screen_state.h"

namespace taxameter {

Rgb egaColour(std::uint8_t colourNumber) {
    // Bits 2/1/0 are red/green/blue at two thirds, bits 5/4/3 at one third.
    auto level = [colourNumber](int high, int low) {
        const int value = ((colourNumber >> high) & 1) * 2 + ((colourNumber >> low) & 1);
        return static_cast<std::uint8_t>(value * 0x55);
    };
    return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

}  // namespace taxameter
