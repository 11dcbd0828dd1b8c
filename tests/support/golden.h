// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Golden screen images: the picture as the palette shows it, compared pixel
// for pixel with a PNG under tests/golden/.
//
// On a mismatch NAME-actual.png is written beside NAME.png and the check
// fails. With TAXAMETER_UPDATE_GOLDEN=1 in the environment NAME.png is
// (re)written from the picture instead, and the check passes.
#include <string>

#include "platform/platform.h"

namespace taxameter::testing {

void expectMatchesGolden(const FrameView& frame, const std::string& name);

}  // namespace taxameter::testing
