// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/errors/run_time_error.h"

namespace taxameter {

// Throws numbered errors, either at once or later from pendingNumber, where 0 means none.
void raiseError(std::uint8_t number) { throw RaisedError{number}; }

void checkPendingError(RunTimeError& errors) {
    if (errors.pendingNumber != 0) {
        const std::uint8_t number = errors.pendingNumber;
        // Cleared before the throw, as nothing after raiseError runs.
        errors.pendingNumber = 0;
        raiseError(number);
    }
}

}  // namespace taxameter
