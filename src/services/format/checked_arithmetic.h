// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include "services/errors/run_time_error.h"
#include "services/extended/extended.h"

namespace taxameter {

// Checked arithmetic for the meter's statements. Results are carried in
// extended precision; a store into single or double precision rounds to
// nearest. Faults are recorded in pendingNumber (the first one wins) and the
// calculation goes on with the IEEE result.
float storeSingle(RunTimeError& errors, Extended value);
double storeDouble(RunTimeError& errors, Extended value);
Extended checkedDivide(RunTimeError& errors, Extended dividend, Extended divisor);

}  // namespace taxameter
