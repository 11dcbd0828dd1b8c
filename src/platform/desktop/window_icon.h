// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window's icon: 32 x 32 pixels, 0xAARRGGBB, row by row.
#include <array>
#include <cstdint>

namespace taxameter {

inline constexpr int windowIconSize = 32;
extern const std::array<std::uint32_t, windowIconSize * windowIconSize> windowIconPixels;

}  // namespace taxameter
