// SPDX-License-Identifier: GPL-2.0-or-later
#include "meter/flow.h"

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "meter/service_calls.h"
#include "services/program_end/program_end.h"

namespace taxameter {

namespace {
// Runs one meeting from the first drawing to the exit status. runMeeting takes a single Meter
// through the phases in a fixed order, and runMeterLoop repeats meterPass until its outcome ends
// the meeting. The phases share MeterState: persons and rate give the hourly rate, that gives the
// per-second text, and each new second adds this text to the total. Errors and early ends thrown
// by deeper calls become an exit status in runMeeting.
constexpr char escape = 27;
}  // namespace

void startUp(Meter& meter) {
    selectScreenMode(meter, 12);
    drawFixedScreen(meter);
    meter.state.persons = 1.0F;
}

PassOutcome meterPass(Meter& meter) {
    Services& s = meter.services;
    MeterState& m = meter.state;
    // Comes before the key is read, so a second that has just begun is charged at the old rate
    // even if this pass changes the persons or ends the meeting.
    accumulateSecond(meter);
    setColours(s.screen, 4, 4);
    m.passKey = pollKey(meter);
    if (m.passKey == Text(1, escape)) return PassOutcome::endMeeting;
    if (m.passKey == "p" || m.passKey == "P") return PassOutcome::pause;
    if (m.passKey == "-") {
        m.persons = storeSingle(meter, static_cast<Extended>(m.persons) - 1);
        updatePersons(meter);
    } else if (m.passKey == "+") {
        m.persons = storeSingle(meter, static_cast<Extended>(m.persons) + 1);
        updatePersons(meter);
    }
    drawClockReadOut(meter);
    drawAmountReadOut(meter);
    return PassOutcome::nextPass;
}

void pauseMeter(Meter& meter) {
    pollKey(meter);  // a key typed ahead (a second "P") is discarded
    // Nothing on the screen shows the pause; the window's title does.
    setWindowCaption(meter.services, "Pause");
    // No pass runs while this waits, so paused time is not charged. The next pass compares only
    // the last digit of the seconds: a pause from second 3 to second 47 adds one second's cost,
    // one from 3 to 43 adds none.
    while (!keyAvailable(meter)) {
    }
    pollKey(meter);  // the key that ends the pause has no other effect
    showAmountInCaption(meter);
}

void updatePersons(Meter& meter) {
    Services& s = meter.services;
    MeterState& m = meter.state;
    setColours(s.screen, 15, std::nullopt);
    writePersonsLine(meter);
    // Has to be stored before perSecondFromRate reads it: 3 persons at 69.5 give 208.5 per hour,
    // about 0.0579 per second. The total so far is left as it is.
    m.hourlyRateAll = storeSingle(meter, static_cast<Extended>(m.persons) * m.ratePerPerson);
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
    selectScreenMode(meter, 0);
    clearScreen(s.screen);
}

int runMeeting(Services& services) {
    Meter meter(services);
    return runMeeting(meter);
}

namespace {
// The report names the meter's latest call that can fail.
void noteLocation(Meter& meter) { meter.services.errors.location = siteLocation(meter.lastCall); }

// The report as the printer was given it, for the error screen.
std::vector<Text> reportGiven(const Meter& meter) {
    std::vector<Text> lines;
    for (const ReportLine& line : meter.report) lines.push_back(line.text);
    return lines;
}
}  // namespace

int runMeeting(Meter& meter) {
    Services& services = meter.services;
    try {
        startUp(meter);
        entryDialog(meter);
        startMeter(meter);
        runMeterLoop(meter);
        endPhase(meter);
        shutDown(meter);
        noteLocation(meter);
        // Still inside the try block, so an exception thrown while ending is handled below as
        // well.
        return endProgram(services, reportGiven(meter));
    } catch (const RaisedError& error) {
        noteLocation(meter);
        return reportError(services, error.number, reportGiven(meter));
    } catch (const NormalEnd&) {
        noteLocation(meter);
        // Must stay ahead of the std::exception handler, as must std::bad_alloc, which derives
        // from it.
        return endProgram(services);
    } catch (const std::bad_alloc&) {
        // The text memory could not grow.
        noteLocation(meter);
        // The report is left out here; copying its lines would need memory again.
        return reportError(services, errorNumber::outOfMemory);
    } catch (const std::exception& unexpected) {
        noteLocation(meter);
        services.host.writeTerminal(std::string("taxameter: internal error: ") + unexpected.what() + "\n");
        return reportError(services, errorNumber::internalError);
    }
}

}  // namespace taxameter
