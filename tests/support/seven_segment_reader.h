// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading the seven-segment read-outs back from the pixels.
#include <cstdint>
#include <string>

#include "services/screen/screen_state.h"

namespace taxameter::testing {

// The digit drawn in the 23 x 23 cell at (x0, y0): '0'..'9', ' ' for a blank
// position, '?' when a segment is neither wholly `lit` nor wholly colour 0
// or a pixel between the segments is not `background`.
char digitAt(const ScreenState& screen, int x0, int y0, std::uint8_t lit, std::uint8_t background);

// The clock read-out as "HH MM SS" (blanks for the positions between the
// pairs) and the amount read-out as "0000,00".
std::string clockShown(const ScreenState& screen, std::uint8_t background);
std::string amountShown(const ScreenState& screen, std::uint8_t background);

}  // namespace taxameter::testing
