// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The host of the tests: scripted keys at virtual times, a virtual clock,
// the presented frame readable, captured printer bytes, no pacing.
//
// Virtual time advances only when a key service waits (one `step` per
// waitForEvent), so a meeting of an hour runs in a fraction of a second.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/common/key_queue.h"
#include "platform/platform.h"
#include "platform/printer_port.h"
#include "platform/headless/recording_sound.h"

namespace taxameter {

// A printer port that keeps every byte and reports, for byte number k
// (counting from 0), the status scripted for it (ok when none is).
class RecordingPrinterPort final : public PrinterPort {
public:
    unsigned sendByte(std::uint8_t byte) override;
    // Ends the job once, as every port does: again, it does nothing.
    unsigned finish() override {
        if (finishCalls++ > 0) return portStatus::ok;
        if (whileFinishing) whileFinishing();
        return finishStatus;
    }
    std::string failure() const override { return failureText; }
    PrinterTrouble trouble() const override { return troubleReported; }
    void setMeetingStart(std::string_view timeOfDay) override { meetingStart = timeOfDay; }

    std::string bytes;
    // The report of a meeting that printed none, as the meter handed it.
    std::string unprinted;
    int finishCalls = 0;  // every call, the first ends the job
    // Status reported from byte `failFromByte` on.
    std::size_t failFromByte = static_cast<std::size_t>(-1);
    unsigned failStatus = portStatus::ok;
    // Status reported for ending the job.
    unsigned finishStatus = portStatus::ok;
    // Called as a failing status is reported: what happens while the port
    // waits for its printer.
    std::function<void()> whileFailing;
    // Called as the job is ended.
    std::function<void()> whileFinishing;
    // What failure() and trouble() say.
    std::string failureText;
    PrinterTrouble troubleReported = PrinterTrouble::none;
    std::string meetingStart;
};

class HeadlessPlatform final : public Platform {
public:
    // Hundredths of a second.
    using Time = std::int64_t;
    static constexpr Time second = 100;

    explicit HeadlessPlatform(ClockReading start = {9, 0, 0, 0}, Time step = 2);

    // The script. Times are virtual hundredths from the start.
    void pressKey(Time at, HostKey key);
    void typeText(Time at, std::string_view cp437);  // one key per byte
    void pressExtended(Time at, std::uint8_t scan) { pressKey(at, HostKey{0, scan}); }
    void pressBreak(Time at);
    void closeWindow(Time at);
    // The wall clock steps by `by` (either way) at `at`, as a clock set by
    // hand or by the network does; virtual time goes on as before.
    void stepClock(Time at, Time by);
    // The display's server goes away at `at`.
    void loseDisplay(Time at);
    // At `at` the host fails in a way nobody planned for: its next call
    // throws std::runtime_error.
    void failUnexpectedly(Time at);
    // The window's close button at this moment, from inside a host call.
    void closeNow() { script_.closed = true; }
    // With nothing left in the script, a wait this long closes the window,
    // so a test never hangs.
    Time idleLimit = 3600 * second;
    bool failGraphics = false;

    // What the run left.
    Time now() const { return clock_.now; }
    bool graphicsOpen = false;
    int graphicsOpenings = 0;
    std::string terminal;
    // The latest changes of the window's title, the newest last; a few, so
    // that a long meeting does not keep a title a second.
    std::deque<std::string> captions;
    static constexpr std::size_t captionsKept = 8;
    std::uint64_t presents = 0;
    std::vector<std::uint8_t> lastFrame;  // palette indices
    std::vector<std::uint8_t> lastPalette;
    RecordingPrinterPort printer;
    RecordingSound speaker;  // on virtual ticks

    bool openGraphics(std::string& whyNot) override;
    void closeGraphics() override;
    void writeTerminal(std::string_view cp437) override;
    void setCaption(std::string_view cp437) override;
    void pump(const FrameView& frame) override;
    void waitForEvent(const FrameView& frame) override;
    bool keyWaiting() override;
    HostKey takeKey() override;
    void discardKeys() override;
    bool takeBreak() override;
    bool quitRequested() override;
    std::string displayLost() override;
    ClockReading timeOfDay() override;
    PrinterPort& printerPort() override { return printer; }
    SoundOutput& sound() override { return speaker; }
    void keepUnprintedReport(std::string_view report) override { printer.unprinted = report; }

private:
    enum class Kind { key, breakKey, close, displayLoss, clockStep, unexpectedFailure };
    struct Event {
        Time at;
        Kind kind;
        HostKey key;
        Time by = 0;  // clockStep
    };
    Event& scriptEvent(Time at, Kind kind);
    void deliverDueEvents();
    void present(const FrameView& frame);

    // The virtual clock: the time of day at the start, the step of each
    // wait, the time since the start, and how far the wall clock was set.
    struct VirtualClock {
        ClockReading start;
        Time step;
        Time now = 0;
        Time offset = 0;
    };
    // The script's events still to come, the last one's time, and what the
    // ones that came did to the window.
    struct Script {
        std::deque<Event> events;
        Time lastEventAt = 0;
        bool closed = false;
        bool displayLost = false;
    };

    VirtualClock clock_;
    Script script_;
    KeyQueue keys_;
    std::uint64_t presentedVersion_ = 0;
};

}  // namespace taxameter
