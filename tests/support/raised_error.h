// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The run-time error a call raises.
#include "services/errors/run_time_error.h"

namespace taxameter::testing {

// The number of the run-time error that `call` raises, 0 when it returns.
template <typename Call>
int raisedErrorOf(const Call& call) {
    try {
        call();
        return 0;
    } catch (const RaisedError& raised) {
        return raised.number;
    }
}

}  // namespace taxameter::testing
