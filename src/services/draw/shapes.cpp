// SPDX-License-Identifier: GPL-2.0-or-later
// The two-point services: line, filled box and box outline.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "services/draw/draw.h"
#include "services/draw/raster.h"
#include "services/errors/run_time_error.h"
#include "services/screen/screen_state.h"

namespace taxameter {

namespace {

struct Corners {
    int x1, y1, x2, y2;
};

// Nearest integer, halfway to even (the default rounding mode, which the
// program never changes); a value beyond 16 bits is an overflow. Adding and
// taking away 1.5 x 2^52 rounds exactly as nearbyint does for every value
// below 2^51 in magnitude, without the library call that the read-outs
// would pay four times a segment.
std::int16_t pixelCoordinate(float value) {
    constexpr double roundingShift = 0x1.8p52;
    const double wide = static_cast<double>(value);
    const double rounded = wide > -65536.0 && wide < 65536.0 ? (wide + roundingShift) - roundingShift : wide;
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() &&
          rounded <= std::numeric_limits<std::int16_t>::max())) {
        raiseError(errorNumber::overflow);
    }
    return static_cast<std::int16_t>(rounded);
}

// Checks the mode and converts the points; the pen takes the first point and
// then the second, so it ends at the second.
Corners takeCorners(ScreenState& screen, float x1, float y1, float x2, float y2) {
    requireGraphics(screen);
    const std::int16_t first[2] = {pixelCoordinate(x1), pixelCoordinate(y1)};
    const std::int16_t second[2] = {pixelCoordinate(x2), pixelCoordinate(y2)};
    screen.penX = second[0];
    screen.penY = second[1];
    return {first[0], first[1], second[0], second[1]};
}

std::uint8_t colourOrDefault(const ScreenState& screen, std::optional<int> colour) {
    return colour ? colourIndex(*colour) : screen.lineColour;
}

}  // namespace

void requireGraphics(const ScreenState& screen) {
    if (screen.mode != ScreenMode::graphics640x480) raiseError(errorNumber::illegalCall);
}

void drawLine(ScreenState& screen, float x1, float y1, float x2, float y2, std::optional<int> colour) {
    const Corners c = takeCorners(screen, x1, y1, x2, y2);
    rasteriseLine(screen, c.x1, c.y1, c.x2, c.y2, colourOrDefault(screen, colour));
}

void drawFilledBox(ScreenState& screen, float x1, float y1, float x2, float y2,
                   std::optional<int> colour) {
    const Corners c = takeCorners(screen, x1, y1, x2, y2);
    fillRectangle(screen, std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2),
                  std::max(c.y1, c.y2), colourOrDefault(screen, colour));
}

void drawBoxOutline(ScreenState& screen, float x1, float y1, float x2, float y2,
                    std::optional<int> colour) {
    const Corners c = takeCorners(screen, x1, y1, x2, y2);
    const std::uint8_t index = colourOrDefault(screen, colour);
    rasteriseLine(screen, c.x1, c.y1, c.x2, c.y1, index);
    rasteriseLine(screen, c.x2, c.y1, c.x2, c.y2, index);
    rasteriseLine(screen, c.x2, c.y2, c.x1, c.y2, index);
    rasteriseLine(screen, c.x1, c.y2, c.x1, c.y1, index);
}

}  // namespace taxameter
