#include "meter/flow.h"

#include <new>

#include "meter/site.h"
#include "services/errors/program_end.h"
#include "services/format/format.h"
#include "services/keyboard/keyboard.h"
#include "services/screen/screen.h"

namespace taxameter {

namespace {
constexpr std::uint32_t siteFile = 1;
constexpr char escape = 27;
}  // namespace

void startUp(Meter& meter) {
    SITE(meter);
    selectScreenMode(meter.services, 12);
    drawFixedScreen(meter);
    meter.state.persons = 1.0F;
}

PassOutcome meterPass(Meter& meter) {
    Services& s = meter.services;
    MeterState& m = meter.state;
    accumulateSecond(meter);
    setColours(s.screen, 4, 4);
    SITE(meter);
    m.passKey = pollKey(s);
    if (m.passKey == Text(1, escape)) return PassOutcome::endMeeting;
    if (m.passKey == "p" || m.passKey == "P") return PassOutcome::pause;
    if (m.passKey == "-") {
        SITE(meter);
        m.persons = storeSingle(s.errors, static_cast<Extended>(m.persons) - 1);
        checkPendingError(s.errors);
        updatePersons(meter);
    } else if (m.passKey == "+") {
        SITE(meter);
        m.persons = storeSingle(s.errors, static_cast<Extended>(m.persons) + 1);
        checkPendingError(s.errors);
        updatePersons(meter);
    }
    drawClockReadOut(meter);
    drawAmountReadOut(meter);
    return PassOutcome::nextPass;
}

void pauseMeter(Meter& meter) {
    Services& s = meter.services;
    SITE(meter);
    pollKey(s);  // a key typed ahead (a second "P") is discarded
    SITE(meter);
    while (!keyAvailable(s)) {
    }
    SITE(meter);
    pollKey(s);  // the key that ends the pause has no other effect
}

void updatePersons(Meter& meter) {
    Services& s = meter.services;
    MeterState& m = meter.state;
    setColours(s.screen, 15, std::nullopt);
    writePersonsLine(meter);
    SITE(meter);
    m.hourlyRateAll = storeSingle(s.errors, static_cast<Extended>(m.persons) * m.ratePerPerson);
    checkPendingError(s.errors);
    perSecondFromRate(meter);
}

void runMeterLoop(Meter& meter) {
    for (;;) {
        switch (meterPass(meter)) {
            case PassOutcome::nextPass:
                break;
            case PassOutcome::pause:
                pauseMeter(meter);
                break;
            case PassOutcome::endMeeting:
                return;
        }
    }
}

void shutDown(Meter& meter) {
    Services& s = meter.services;
    clearScreen(s.screen);
    SITE(meter);
    selectScreenMode(s, 0);
    clearScreen(s.screen);
}

int runMeeting(Services& services) {
    Meter meter(services);
    return runMeeting(meter);
}

int runMeeting(Meter& meter) {
    Services& services = meter.services;
    try {
        startUp(meter);
        entryDialog(meter);
        startMeter(meter);
        runMeterLoop(meter);
        endPhase(meter);
        shutDown(meter);
        return endProgram(services);
    } catch (const RaisedError& error) {
        return reportError(services, error.number);
    } catch (const NormalEnd&) {
        return endProgram(services);
    } catch (const std::bad_alloc&) {
        // The text memory could not grow.
        return reportError(services, errorNumber::outOfMemory);
    }
}

}  // namespace taxameter
