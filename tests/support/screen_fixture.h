// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Screens for drawing tests, without a host.
#include <compare>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "support/raised_error.h"
#include "services/screen/screen_state.h"

namespace taxameter::testing {

struct Pixel {
    int x, y;
    auto operator<=>(const Pixel&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) { return out << "(" << p.x << ", " << p.y << ")"; }

// A screen as selecting the graphics mode leaves it (the screen service
// selects it), with every pixel in `background`: a background other than 0
// makes what is drawn in colour 0 visible.
std::unique_ptr<ScreenState> graphicsScreen(std::uint8_t background = 0);

// The pixels whose index is `colour`, row by row.
std::vector<Pixel> pixelsOfColour(const ScreenState& screen, std::uint8_t colour);

// The pixels whose index is not `background`, row by row.
std::vector<Pixel> changedPixels(const ScreenState& screen, std::uint8_t background);

}  // namespace taxameter::testing
