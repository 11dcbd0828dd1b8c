// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// RGB of a 6-bit EGA colour number (rgbRGB: bits 2/1/0 red, green, blue at
// two thirds, bits 5/4/3 the same at one third): each primary has 0, 1/3,
// 2/3 or full intensity, shown as 0x00, 0x55, 0xAA or 0xFF.
#include <cstdint>

namespace taxameter {

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb egaColour(std::uint8_t colourNumber) {
    auto level = [colourNumber](int high, int low) {
        const int value = ((colourNumber >> high) & 1) * 2 + ((colourNumber >> low) & 1);
        return static_cast<std::uint8_t>(value * 0x55);
    };
    return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

}  // namespace taxameter
