// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The local wall clock as a time of day with hundredths.
#include "platform/platform.h"

namespace taxameter {

ClockReading localTimeOfDay();

}  // namespace taxameter
