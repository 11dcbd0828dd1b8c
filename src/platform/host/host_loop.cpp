// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/host_loop.h"

#include <utility>

#include "platform/common/cp437.h"
#include "platform/common/messages.h"
#include "platform/host/start_lines.h"

namespace taxameter {

namespace {
constexpr int defaultRefreshHz = 60;
constexpr std::uint64_t nanosecondsPerSecond = 1000000000;
}  // namespace

HostLoop::HostLoop(HostParts parts, HostSettings& settings)
    : parts_(parts),
      settings_(windowSettingsFrom(settings)),
      pacer_(framePacer(nanosecondsPerSecond, defaultRefreshHz)),
      shown_(std::make_unique<ShownPicture>()) {
    writeStartProblems(settings.problems);
    writeStartProblems(settings_.problems);
    if (const auto& printer = settings.printer) {
        const std::string problem = parts_.printer.settingProblem();
        std::string line;
        if (!problem.empty()) {
            line = filled(translated("taxameter: %s: %s; the report cannot be printed there\n"),
                          {settingNamed(*printer), problem});
        }
        writeStartProblems(line);
    }
}

HostLoop::~HostLoop() { closeGraphics(); }

bool HostLoop::openGraphics(std::string& whyNot) {
    WindowSystem& window = parts_.window;
    if (window.isOpen()) return true;
    const bool opened = window.open(settings_, caption_, whyNot);
    writeStartProblems(settings_.problems);
    if (!opened) return false;
    const int refresh = window.refreshHz();
    paced_ = refresh > 0;
    pacer_ = framePacer(nanosecondsPerSecond, paced_ ? refresh : defaultRefreshHz);
    activity_ = WaitActivity{};
    return true;
}

void HostLoop::closeGraphics() {
    if (parts_.window.isOpen()) parts_.window.close();
}

void HostLoop::writeTerminal(std::string_view cp437) { parts_.window.writeText(cp437ToUtf8(cp437)); }

void HostLoop::writeMessage(const char* english) { parts_.window.writeText(parts_.window.inUserLanguage(english)); }

bool HostLoop::terminalInView() const { return parts_.window.terminalInView(); }

// The meter sets it on every pass; the window hears only of a change.
void HostLoop::setCaption(std::string_view cp437) {
    if (captionSent_ && caption_ == cp437) return;
    caption_ = cp437;
    captionSent_ = true;
    parts_.window.showCaption(caption_);
}

// What ends a wait at once. The break key only when it was pressed during
// this wait: it is seen at the next key read or text output, which a key
// wait makes at once; the pause's wait for a key makes neither, and goes on
// waiting after one more look.
bool HostLoop::waitEnds() const {
    const HostInput& input = parts_.input;
    return !input.keys.keys.empty() || input.closed || parts_.events.endRequested() || parts_.window.displayGone() ||
           (input.keys.breakPressed && !breakAtWait_);
}

// Where a sleep stands now; a change of the clock's text it finds starts
// the settling waits.
SleepStep HostLoop::look(WaitKind kind, std::uint64_t start, std::int64_t textSecond, const FrameView& frame) {
    const SleepStep step = sleepStep(pacer_, kind, start, textSecond, parts_.events.monotonicNow(),
                                     parts_.events.wallNow(), frame.version != presentedVersion_);
    if (step.clockChanged) noteClockChange(activity_);
    return step;
}

// Sleeps to the next frame boundary, until the clock's text changes
// (measured anew on the wall clock at every wake, and ended at once when
// the wall clock is set), or until an event. Events that arrive meanwhile
// are taken at once; other events than a key or a close (an expose, the
// mouse) are handled and the sleep goes on.
void HostLoop::sleepFor(const FrameView& frame, WaitKind kind) {
    static_assert(noSleepLimit == -1);
    EventSource& events = parts_.events;
    const std::uint64_t start = events.monotonicNow();
    const std::int64_t textSecond = clockTextSecond(events.wallNow());
    for (;;) {
        if (waitEnds()) return;
        if (events.takePending()) {
            presentIfDue(frame);
            continue;
        }
        const SleepStep step = look(kind, start, textSecond, frame);
        if (step.over) break;
        const SleepEnd end = events.sleep(kind, step);
        if (end == SleepEnd::woken) return;
        if (end == SleepEnd::once) {
            look(kind, start, textSecond, frame);
            break;
        }
        presentIfDue(frame);
    }
    events.sleepOver();
}

void HostLoop::presentIfDue(const FrameView& frame) {
    HostInput& input = parts_.input;
    if (!parts_.window.isOpen() || frame.pixels == nullptr || parts_.window.displayGone() ||
        holdsPresents(activity_)) {
        return;
    }
    const bool changed = !pacer_.presentedOnce || frame.version != presentedVersion_;
    if (!changed && !input.repaint) return;
    const std::uint64_t now = parts_.events.monotonicNow();
    if (paced_ && !presentAllowed(pacer_, now)) return;
    if (!parts_.presenter.paint(frame, input.repaint || !pacer_.presentedOnce, *shown_)) return;
    presentedVersion_ = frame.version;
    input.repaint = false;
    notePresent(pacer_, now);
}

void HostLoop::pump(const FrameView& frame) {
    lastFrame_ = frame;
    parts_.events.takeArrived();
    presentIfDue(frame);
}

void HostLoop::waitForEvent(const FrameView& frame) {
    lastFrame_ = frame;
    if (!parts_.window.isOpen()) return;
    EventSource& events = parts_.events;
    WaitKind kind = nextWait(activity_, frame.version);
    if (kind == WaitKind::settle) {
        // The passes of a change of the clock go on drawing at once.
        events.takeArrived();
        return;
    }
    kind = events.beginWait(kind);
    breakAtWait_ = parts_.input.keys.breakPressed;
    // What arrives from here on ends the sleep at once.
    events.takeBeforeSleep();
    presentIfDue(frame);
    sleepFor(frame, kind);
    presentIfDue(frame);
}

// Only the events already taken count: pump and the waits take what
// arrives, and every key service calls one of them before it asks.
bool HostLoop::keyWaiting() {
    parts_.events.takeBeforeKeyQuestion();
    return !parts_.input.keys.keys.empty();
}

HostKey HostLoop::takeKey() {
    activity_.keyTaken = true;
    const HostKey key = taxameter::takeKey(parts_.input.keys);
    parts_.events.keyTaken(key);
    return key;
}

void HostLoop::discardKeys() {
    parts_.events.takeArrived();
    taxameter::discardKeys(parts_.input.keys);
}

// Only the events already taken count: every text output asks, a dozen
// times a pass, and each look costs a read of the display's connection.
// pump and the waits take events at least once a pass, so a break is still
// seen at the next text output or key read after it arrived.
bool HostLoop::takeBreak() { return taxameter::takeBreak(parts_.input.keys); }

bool HostLoop::quitRequested() { return parts_.input.closed || parts_.events.endRequested(); }

std::string HostLoop::displayLost() { return parts_.window.displayLost(); }

ClockReading HostLoop::timeOfDay() {
    activity_.clockRead = true;
    return parts_.events.timeOfDay();
}

// While a port waits for its printer, the window's events are still taken,
// so that the close button ends a run that waits to print, and the window
// is painted again when it needs it.
PrinterPort& HostLoop::printerPort() {
    return parts_.printer.port([this] {
        parts_.events.takeArrived();
        if (lastFrame_.pixels != nullptr) presentIfDue(lastFrame_);
        return quitRequested();
    });
}

SoundOutput& HostLoop::sound() { return parts_.sound; }

void HostLoop::keepUnprintedReport(std::string_view report) { parts_.printer.keepUnprintedReport(report); }

}  // namespace taxameter
