// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The 8 x 16 code page 437 character set: one byte per glyph row, most
// significant bit leftmost.
#include <array>
#include <cstdint>

namespace taxameter {

extern const std::array<std::array<std::uint8_t, 16>, 256> fontGlyphs;

}  // namespace taxameter
