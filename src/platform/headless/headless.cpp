// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/headless.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace taxameter {

// Runs the program against a script: events stay sorted by virtual time and reach the key queue,
// the window flags or the clock offset once the clock has come to them. Of the host calls here
// only waitForEvent advances that clock; pump, keyWaiting, takeBreak and displayLost deliver what
// is due, while takeKey and quitRequested see only what was already delivered. Printer bytes,
// terminal text, captions and frames are recorded.
unsigned RecordingPrinterPort::sendByte(std::uint8_t byte) {
    // Tested before the byte is stored, so the size is this byte's number from 0: with
    // failFromByte 3 the fourth byte is the first to fail. A failing byte is recorded all the
    // same.
    const bool failing = bytes.size() >= failFromByte;
    bytes.push_back(static_cast<char>(byte));
    if (!failing) return portStatus::ok;
    if (whileFailing) whileFailing();
    return failStatus;
}

HeadlessPlatform::HeadlessPlatform(ClockReading start, Time step) : clock_{start, step} {}

void HeadlessPlatform::pressKey(Time at, HostKey key) {
    // Events keep the order in which they were scripted among equal times.
    const auto place = std::upper_bound(script_.events.begin(), script_.events.end(), at,
                                        [](Time t, const Event& e) { return t < e.at; });
    script_.events.insert(place, Event{at, Kind::key, key});
    script_.lastEventAt = std::max(script_.lastEventAt, at);
}

void HeadlessPlatform::typeText(Time at, std::string_view cp437) {
    for (const char c : cp437) pressKey(at, HostKey{static_cast<std::uint8_t>(c), 0});
}

// A scripted event that is not a key: placed as a key would be, then
// given its kind.
HeadlessPlatform::Event& HeadlessPlatform::scriptEvent(Time at, Kind kind) {
    pressKey(at, HostKey{});
    // Searched from the back because pressKey inserts behind equal times, so the last event at
    // this time is the one just added. From the front, an earlier event at the same time would
    // change its kind.
    Event& event = *std::find_if(script_.events.rbegin(), script_.events.rend(), [at](const Event& e) { return e.at == at; });
    event.kind = kind;
    return event;
}

void HeadlessPlatform::pressBreak(Time at) { scriptEvent(at, Kind::breakKey); }

void HeadlessPlatform::closeWindow(Time at) { scriptEvent(at, Kind::close); }

void HeadlessPlatform::stepClock(Time at, Time by) { scriptEvent(at, Kind::clockStep).by = by; }

void HeadlessPlatform::loseDisplay(Time at) { scriptEvent(at, Kind::displayLoss); }

void HeadlessPlatform::failUnexpectedly(Time at) { scriptEvent(at, Kind::unexpectedFailure); }

bool HeadlessPlatform::openGraphics(std::string& whyNot) {
    if (failGraphics) {
        whyNot = "no display available";
        return false;
    }
    graphicsOpen = true;
    ++graphicsOpenings;
    return true;
}

void HeadlessPlatform::closeGraphics() { graphicsOpen = false; }

void HeadlessPlatform::writeTerminal(std::string_view cp437) { terminal.append(cp437); }

void HeadlessPlatform::setCaption(std::string_view cp437) {
    // Compared with the newest only, so a title that comes back later is kept again.
    if (!captions.empty() && captions.back() == cp437) return;
    if (captions.size() == captionsKept) captions.pop_front();
    captions.emplace_back(cp437);
}

void HeadlessPlatform::deliverDueEvents() {
    while (!script_.events.empty() && script_.events.front().at <= clock_.now) {
        // Copied and removed before it is acted on: unexpectedFailure throws below, and an event
        // still queued would throw again at the next call. Due events behind it stay for that
        // call.
        const Event event = script_.events.front();
        script_.events.pop_front();
        switch (event.kind) {
            case Kind::key:
                keys_.keys.push_back(event.key);
                break;
            case Kind::breakKey:
                keys_.breakPressed = true;
                break;
            case Kind::close:
                script_.closed = true;
                break;
            case Kind::displayLoss:
                script_.displayLost = true;
                break;
            case Kind::clockStep:
                clock_.offset += event.by;
                break;
            case Kind::unexpectedFailure:
                throw std::runtime_error("the host failed");
        }
    }
}

void HeadlessPlatform::present(const FrameView& frame) {
    if (!graphicsOpen || frame.version == presentedVersion_) return;
    presentedVersion_ = frame.version;
    lastFrame.assign(frame.pixels, frame.pixels + planeWidth * planeHeight);
    lastPalette.assign(frame.palette, frame.palette + 16);
    ++presents;
}

void HeadlessPlatform::pump(const FrameView&) { deliverDueEvents(); }

void HeadlessPlatform::waitForEvent(const FrameView& frame) {
    present(frame);
    clock_.now += clock_.step;
    // Judged before this wait's events are delivered. With an empty script, a step of 2 and the
    // limit of 360000, the window closes at 360002, in the 180001st wait.
    if (script_.events.empty() && keys_.keys.empty() && clock_.now > script_.lastEventAt + idleLimit) script_.closed = true;
    deliverDueEvents();
}

bool HeadlessPlatform::keyWaiting() {
    deliverDueEvents();
    return !keys_.keys.empty();
}

HostKey HeadlessPlatform::takeKey() { return taxameter::takeKey(keys_); }

void HeadlessPlatform::discardKeys() { taxameter::discardKeys(keys_); }

bool HeadlessPlatform::takeBreak() {
    deliverDueEvents();
    return taxameter::takeBreak(keys_);
}

bool HeadlessPlatform::quitRequested() { return script_.closed; }

std::string HeadlessPlatform::displayLost() {
    deliverDueEvents();
    return script_.displayLost ? "the connection to the display was lost" : "";
}

ClockReading HeadlessPlatform::timeOfDay() {
    const Time startOfDay =
        ((clock_.start.hours * 60 + clock_.start.minutes) * 60 + clock_.start.seconds) * second + clock_.start.hundredths;
    constexpr Time day = 24 * 3600 * second;
    // A remainder keeps the dividend's sign, so a clock set back past midnight needs the day
    // added: 9:00 is 3240000, ten hours back gives -360000, and a day of 8640000 more makes
    // 8280000, which is 23:00.
    const Time t = ((startOfDay + clock_.now + clock_.offset) % day + day) % day;
    return ClockReading{static_cast<int>(t / (3600 * second)), static_cast<int>(t / (60 * second) % 60),
                        static_cast<int>(t / second % 60), static_cast<int>(t % second)};
}

}  // namespace taxameter
