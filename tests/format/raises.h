#pragma once
// Runs a call and returns the run-time error number it raised, 0 for none.
#include <cstdint>

#include "services/errors/run_time_error.h"

namespace taxameter::testing {

template <typename Call>
std::uint8_t raisedNumber(Call&& call) {
    try {
        call();
    } catch (const RaisedError& raised) {
        return raised.number;
    }
    return 0;
}

}  // namespace taxameter::testing
