// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The meter's one record and the context its operations act on.
#include <cstdint>
#include <vector>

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

// Where the meter's latest call that can fail was made (meter/site.h).
struct CallPlace {
    const char* file = nullptr;
    std::uint_least32_t line = 0;
};

// A read-out as it was drawn last: the text its digits came from, the
// screen's version just after, and what drawing left besides pixels (pen,
// colours, cursor, the place of the last call). Drawing the same digits on
// a screen that has not changed since writes exactly the pixels that are
// there, so a pass may leave them and only put back what the drawing
// leaves.
struct ReadOutMemory {
    bool drawn = false;
    Text digits;
    std::uint64_t screenVersion = 0;
    std::uint8_t textColour = 0;
    std::uint8_t lineColour = 0;
    std::int16_t penX = 0;
    std::int16_t penY = 0;
    int cursorRow = 0;
    int cursorColumn = 0;
    bool wrapPending = false;
    CallPlace lastCall;
};

// The amount read-out's digits in its layout (four integer digits, two
// decimals), as the last pass showed them; what each read-out drew last.
struct SevenSegmentState {
    Text amountDigits;
    ReadOutMemory clock;
    ReadOutMemory amount;
};

// A line of the printed report and the place in the meter that prints it.
struct ReportLine {
    Text text;
    CallPlace place;
};

// What every operation of the meter works on: its record, the seven-segment
// read-outs' own field, the amount box picture, the services, the place an
// error is reported at, and the report once it has been composed for
// printing (kept, so that a failing printer does not take it along).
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
    std::vector<ReportLine> report;
};

}  // namespace taxameter
