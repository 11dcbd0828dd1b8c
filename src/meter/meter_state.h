#pragma once
// The meter's one record and the context its operations act on.
#include <cstdint>

#include "services/text/text.h"
#include "services/services.h"

namespace taxameter {

struct MeterState {
    float ratePerPerson = 0.0F;
    // Neither whole nor positive numbers are enforced.
    float persons = 1.0F;
    float hourlyRateAll = 0.0F;
    Text perSecondText;
    // Empty reads as 0.
    Text totalText;
    Text lastSecondDigit;
    Text startTimeText;
    Text endTimeText;
    Text passKey;
    double costPerSecond = 0.0;
    double costPerMinute = 0.0;
    double costPerHour = 0.0;
    double finalTotal = 0.0;
};

// The amount read-out's digits in its layout (four integer digits, two
// decimals), as the last pass showed them.
struct SevenSegmentState {
    Text amountDigits;
};

// Where the meter's latest call that can fail was made (meter/site.h).
struct CallPlace {
    const char* file = nullptr;
    std::uint_least32_t line = 0;
};

// What every operation of the meter works on: its record, the seven-segment
// read-outs' own field, the amount box picture, the services, and the place
// an error is reported at.
struct Meter {
    explicit Meter(Services& runServices)
        : services(runServices), amountBoxPicture(newTextVariable(runServices.draw)) {}
    Services& services;
    MeterState state;
    SevenSegmentState readOuts;
    // The draw service keeps it: the sub-picture drawn from it may be drawn
    // again after the meter has gone.
    Text& amountBoxPicture;
    CallPlace lastCall;
};

}  // namespace taxameter
