// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a window system gives the host loop (host_loop.h): its window, the
// source of its events and its sleeps, the present of a frame into its
// window, and the printer. Each host (the SDL2 window, the Win32 window,
// the browser page) implements these once; the loop does the rest the same
// way everywhere.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/common/frame_pacer.h"
#include "platform/common/frame_present.h"
#include "platform/common/key_queue.h"
#include "platform/common/window_settings.h"
#include "platform/platform.h"
#include "platform/printer_port.h"

namespace taxameter {

// What the window system's events change, read by the loop.
struct HostInput {
    KeyQueue keys;
    bool closed = false;   // the window's close button
    bool repaint = false;  // the window's copy may be spoilt (an expose, a resize)
};

// How a sleep of the event source ended.
enum class SleepEnd {
    slept,  // its time was up, or events came: the loop looks again
    woken,  // a wake-up (a quit signal, a request to end): the wait ends now
    once,   // the source sleeps once a wait (a plain sleep, the page's own
            // timer): the loop looks at the clock once more and the wait ends
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Shows the 640 x 480 window, titled after `caption` (code page 437);
    // on failure false, and why in `whyNot`. A scale capped to the display
    // is noted in the settings' problems.
    virtual bool open(WindowSettings& settings, std::string_view caption, std::string& whyNot) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void showCaption(std::string_view caption) = 0;
    // The display's refresh rate once open; 0 where the display paces the
    // presents itself (the page's frame grid).
    virtual int refreshHz() const = 0;
    // True once the connection to the display is lost; displayLost() then
    // says it for the user (empty where the loss is the end of the run).
    virtual bool displayGone() const { return false; }
    virtual std::string displayLost() const { return {}; }
    // The text display: UTF-8 to standard error, or to the page.
    virtual void writeText(std::string_view utf8);
    // A message of the program's own (English) in the user's language.
    virtual const char* inUserLanguage(const char* english) const { return english; }
    virtual bool terminalInView() const { return false; }
};

class EventSource {
public:
    virtual ~EventSource() = default;
    // Takes what has arrived into the HostInput, without waiting.
    virtual void takeArrived() = 0;
    // As a sleep begins: what arrives from here on ends it at once.
    virtual void takeBeforeSleep() { takeArrived(); }
    // Before the queue is asked whether a key waits.
    virtual void takeBeforeKeyQuestion() {}
    // Events known to wait unread, taken now; false when there were none.
    virtual bool takePending() { return false; }
    // The meter took a key from the queue.
    virtual void keyTaken(const HostKey& key) { static_cast<void>(key); }
    // A wait of `kind` (not settle) begins; the kind it sleeps.
    virtual WaitKind beginWait(WaitKind kind) { return kind; }
    // Sleeps at most as `step` says (a wait of `kind`), and takes what
    // arrived.
    virtual SleepEnd sleep(WaitKind kind, const SleepStep& step) = 0;
    // A sleep that ran its time is over.
    virtual void sleepOver() {}
    // A quit signal, the console's or the session's end, the page left.
    virtual bool endRequested() const = 0;
    // The clock the frames and time-outs run on, in nanoseconds, and the
    // wall clock (UTC nanoseconds since 1970).
    virtual std::uint64_t monotonicNow() const = 0;
    virtual std::int64_t wallNow() const = 0;
    virtual ClockReading timeOfDay() = 0;
};

class Presenter {
public:
    virtual ~Presenter() = default;
    // Brings the window's picture from `shown` to `frame`, all of it when
    // `spoilt` or when the window's copy turns out spoilt; false when
    // nothing could go out now (the present is made again at the next
    // look).
    virtual bool paint(const FrameView& frame, bool spoilt, ShownPicture& shown) = 0;
};

class HostPrinter {
public:
    virtual ~HostPrinter() = default;
    // What is wrong with the printer setting, said at start; empty when
    // nothing is (or none is set).
    virtual std::string settingProblem() = 0;
    // The port for the setting, made at the first call and kept.
    // `keepAlive` is called while the port waits for its printer; true ends
    // the wait.
    virtual PrinterPort& port(const std::function<bool()>& keepAlive) = 0;
    // The report of a meeting that printed none (Platform).
    virtual void keepUnprintedReport(std::string_view report) { static_cast<void>(report); }
};

// The parts of one host, as the loop reaches them.
struct HostParts {
    HostInput& input;
    WindowSystem& window;
    EventSource& events;
    Presenter& presenter;
    SoundOutput& sound;
    HostPrinter& printer;
};

}  // namespace taxameter
