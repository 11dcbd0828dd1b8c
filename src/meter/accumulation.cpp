// SPDX-License-Identifier: GPL-2.0-or-later
// The meter's arithmetic: cost per second, start time, the running total and
// the end figures. Money is held as decimal text between uses and turned
// back into a number for each computation; intermediate results are carried
// in extended precision.
#include "meter/flow.h"
#include "meter/service_calls.h"

namespace taxameter {

namespace {
constexpr int perSecondDigits = 7;
constexpr int totalDigits = 15;
}  // namespace

void perSecondFromRate(Meter& meter) {
    const Extended quotient = checkedDivide(meter, meter.state.hourlyRateAll, 3600);
    meter.state.perSecondText = numberToText(meter, quotient, perSecondDigits);
}

void startMeter(Meter& meter) {
    Services& s = meter.services;
    perSecondFromRate(meter);
    setColours(s.screen, 15, std::nullopt);
    moveCursor(meter, 11, 55);
    printText(meter, "Startzeit:");
    endLine(s);
    moveCursor(meter, 12, 55);
    printText(meter, timeOfDayText(s));
    endLine(s);
    // Read again: the stored start can be a second after the one shown.
    meter.state.startTimeText = timeOfDayText(s);
}

void accumulateSecond(Meter& meter) {
    MeterState& m = meter.state;
    const Text clock = timeOfDayText(meter.services);
    const Text secondDigit = clock.substr(7, 1);
    if (secondDigit != m.lastSecondDigit) {
        const Extended sum = textToNumber(m.perSecondText) + textToNumber(m.totalText);
        m.totalText = numberToText(meter, sum, totalDigits);
    }
    m.lastSecondDigit = secondDigit;
}

void computeEndFigures(Meter& meter) {
    MeterState& m = meter.state;
    m.costPerSecond = storeDouble(meter, textToNumber(m.perSecondText));
    m.costPerHour = storeDouble(meter, 3600 * textToNumber(m.perSecondText));
    m.costPerMinute = storeDouble(meter, checkedDivide(meter, m.costPerHour, 60));
    m.finalTotal = storeDouble(meter, textToNumber(m.totalText));
}

}  // namespace taxameter
