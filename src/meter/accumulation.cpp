// The meter's arithmetic: cost per second, start time, the running total and
// the end figures. Money is held as decimal text between uses and turned
// back into a number for each computation; intermediate results are carried
// in extended precision.
#include "meter/flow.h"
#include "meter/site.h"
#include "services/format/format.h"
#include "services/keyboard/keyboard.h"
#include "services/screen/screen.h"

namespace taxameter {

namespace {
constexpr std::uint32_t siteFile = 3;
constexpr int perSecondDigits = 7;
constexpr int totalDigits = 15;
}  // namespace

void perSecondFromRate(Meter& meter) {
    Services& s = meter.services;
    SITE(meter);
    const Extended quotient = checkedDivide(s.errors, meter.state.hourlyRateAll, 3600);
    checkPendingError(s.errors);
    SITE(meter);
    meter.state.perSecondText = numberToText(quotient, perSecondDigits);
}

void startMeter(Meter& meter) {
    Services& s = meter.services;
    perSecondFromRate(meter);
    setColours(s.screen, 15, std::nullopt);
    SITE(meter);
    moveCursor(s.screen, 11, 55);
    SITE(meter);
    printText(s, "Startzeit:");
    endLine(s);
    SITE(meter);
    moveCursor(s.screen, 12, 55);
    SITE(meter);
    printText(s, timeOfDayText(s));
    endLine(s);
    // Read again: the stored start can be a second after the one shown.
    meter.state.startTimeText = timeOfDayText(s);
}

void accumulateSecond(Meter& meter) {
    Services& s = meter.services;
    MeterState& m = meter.state;
    const Text clock = timeOfDayText(s);
    const Text secondDigit = clock.substr(7, 1);
    if (secondDigit != m.lastSecondDigit) {
        SITE(meter);
        const Extended sum = textToNumber(m.perSecondText) + textToNumber(m.totalText);
        m.totalText = numberToText(sum, totalDigits);
    }
    m.lastSecondDigit = secondDigit;
}

void computeEndFigures(Meter& meter) {
    Services& s = meter.services;
    MeterState& m = meter.state;
    SITE(meter);
    m.costPerSecond = storeDouble(s.errors, textToNumber(m.perSecondText));
    checkPendingError(s.errors);
    SITE(meter);
    m.costPerHour = storeDouble(s.errors, 3600 * textToNumber(m.perSecondText));
    checkPendingError(s.errors);
    SITE(meter);
    m.costPerMinute = storeDouble(s.errors, checkedDivide(s.errors, m.costPerHour, 60));
    checkPendingError(s.errors);
    SITE(meter);
    m.finalTotal = storeDouble(s.errors, textToNumber(m.totalText));
    checkPendingError(s.errors);
}

}  // namespace taxameter
