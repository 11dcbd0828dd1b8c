#pragma once
// The local wall clock as a time of day with hundredths.
#include "platform/platform.h"

namespace taxameter {

ClockReading localTimeOfDay();

}  // namespace taxameter
