// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/headless.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace taxameter {

unsigned RecordingPrinterPort::sendByte(std::uint8_t byte) {
    // Tested before the byte is stored, while the size is still this byte's number: with
    // failFromByte 3 the fourth byte is the first to fail. A failing byte is kept too.
    const bool failing = bytes.size() >= failFromByte;
    bytes.push_back(static_cast<char>(byte));
    if (!failing) return portStatus::ok;
    if (whileFailing) whileFailing();
    return failStatus;
}

HeadlessPlatform::HeadlessPlatform(ClockReading start, Time step) : start_(start), step_(step) {}

void HeadlessPlatform::pressKey(Time at, HostKey key) {
    // Events keep the order in which they were scripted among equal times.
    const auto place = std::upper_bound(script_.begin(), script_.end(), at,
                                        [](Time t, const Event& e) { return t < e.at; });
    script_.insert(place, Event{at, Kind::key, key});
    // The idle limit counts from the latest scripted time, whatever order the script was written
    // in.
    lastEventAt_ = std::max(lastEventAt_, at);
}

void HeadlessPlatform::typeText(Time at, std::string_view cp437) {
    // Through uint8_t, codes above 127 stay positive where char is signed. All keys share one time
    // and keep the text's order.
    for (const char c : cp437) pressKey(at, HostKey{static_cast<std::uint8_t>(c), 0});
}

// A scripted event that is not a key: placed as a key would be, then
// given its kind.
HeadlessPlatform::Event& HeadlessPlatform::scriptEvent(Time at, Kind kind) {
    pressKey(at, HostKey{});
    // pressKey puts a new event behind others of the same time, so the first match from the back
    // is the one just added. The reference holds only until the script changes again.
    Event& event = *std::find_if(script_.rbegin(), script_.rend(), [at](const Event& e) { return e.at == at; });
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
    if (!captions.empty() && captions.back() == cp437) return;
    if (captions.size() == captionsKept) captions.pop_front();
    captions.emplace_back(cp437);
}

void HeadlessPlatform::deliverDueEvents() {
    while (!script_.empty() && script_.front().at <= now_) {
        const Event event = script_.front();
        // Removed before it acts, so an event that throws is not delivered again by the next call;
        // events still due behind it wait for that call.
        script_.pop_front();
        switch (event.kind) {
            case Kind::key:
                keys_.keys.push_back(event.key);
                break;
            case Kind::breakKey:
                keys_.breakPressed = true;
                break;
            case Kind::close:
                closed_ = true;
                break;
            case Kind::displayLoss:
                displayLost_ = true;
                break;
            case Kind::clockStep:
                clockOffset_ += event.by;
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
    // Time moves before delivery, so an event due at the new time arrives in this same wait. With
    // an empty script, the default step of 2 passes the default limit of 360000 hundredths on wait
    // 180001.
    now_ += step_;
    if (script_.empty() && keys_.keys.empty() && now_ > lastEventAt_ + idleLimit) closed_ = true;
    deliverDueEvents();
}

bool HeadlessPlatform::keyWaiting() {
    deliverDueEvents();
    return !keys_.keys.empty();
}

// Qualified, since the member of the same name hides the namespace's function.
HostKey HeadlessPlatform::takeKey() { return taxameter::takeKey(keys_); }

void HeadlessPlatform::discardKeys() { taxameter::discardKeys(keys_); }

bool HeadlessPlatform::takeBreak() {
    deliverDueEvents();
    return taxameter::takeBreak(keys_);
}

// Delivers nothing itself: a scripted close shows here once another call has delivered it.
bool HeadlessPlatform::quitRequested() { return closed_; }

std::string HeadlessPlatform::displayLost() {
    deliverDueEvents();
    return displayLost_ ? "the connection to the display was lost" : "";
}

ClockReading HeadlessPlatform::timeOfDay() {
    const Time startOfDay =
        ((start_.hours * 60 + start_.minutes) * 60 + start_.seconds) * second + start_.hundredths;
    constexpr Time day = 24 * 3600 * second;
    // % keeps the sign of a negative sum, so a day is added and the remainder taken again: a start
    // at 0:00:00 stepped back by 100 gives -100, then 8639900, which reads 23:59:59.
    const Time t = ((startOfDay + now_ + clockOffset_) % day + day) % day;
    return ClockReading{static_cast<int>(t / (3600 * second)), static_cast<int>(t / (60 * second) % 60),
                        static_cast<int>(t / second % 60), static_cast<int>(t % second)};
}

}  // namespace taxameter
