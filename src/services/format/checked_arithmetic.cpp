// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/format/checked_arithmetic.h"

#include <cmath>

namespace taxameter {

namespace {
// Narrows extended values to single or double and divides them, noting faults in the caller's
// RunTimeError while still returning a value. Faults pass through record, which writes only while
// pendingNumber is 0, so a later fault cannot replace an earlier one.
void record(RunTimeError& errors, std::uint8_t number) {
    if (errors.pendingNumber == 0) errors.pendingNumber = number;
}
}  // namespace

float storeSingle(RunTimeError& errors, Extended value) {
    if (isNan(value)) {
        record(errors, errorNumber::illegalCall);
        return 0.0F;
    }
    const float stored = static_cast<float>(value);
    if (std::isinf(stored)) record(errors, errorNumber::overflow);
    return stored;
}

double storeDouble(RunTimeError& errors, Extended value) {
    if (isNan(value)) {
        record(errors, errorNumber::illegalCall);
        return 0.0;
    }
    const double stored = static_cast<double>(value);
    if (std::isinf(stored)) record(errors, errorNumber::overflow);
    return stored;
}

Extended checkedDivide(RunTimeError& errors, Extended dividend, Extended divisor) {
    // Tested before dividing, so 0 / 0 records division by zero and yields 0, not a NaN.
    if (divisor == 0) {
        record(errors, errorNumber::divisionByZero);
        return 0;
    }
    return dividend / divisor;
}

}  // namespace taxameter
