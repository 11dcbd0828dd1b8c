// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The desktop host's events and sleeps: SDL's events into the host's
// input, and the waits on the display connection (X11 or Wayland), which
// read it only when it has data, when the X library may hold some it read
// while presenting, and every ten seconds (SDL's own upkeep: it keeps the
// screen saver off by resetting it every 30 s). With no connection to wait
// on, SDL reads for itself and a wait sleeps a frame.
#include <cstdint>

#include "platform/desktop/sdl_display.h"
#include "platform/desktop/x11_window.h"
#include "platform/host/host_parts.h"
#include "platform/posix/local_clock.h"

union SDL_Event;

namespace taxameter {

class SdlWindow;

class SdlEvents final : public EventSource {
public:
    SdlEvents(SdlDisplay& display, HostInput& input, SdlWindow& window);

    void takeArrived() override;
    void takeBeforeSleep() override;
    void takeBeforeKeyQuestion() override;
    bool takePending() override;
    WaitKind beginWait(WaitKind kind) override;
    SleepEnd sleep(WaitKind kind, const SleepStep& step) override;
    void sleepOver() override;
    bool endRequested() const override;
    std::uint64_t monotonicNow() const override;
    std::int64_t wallNow() const override;
    ClockReading timeOfDay() override;

private:
    bool reachable() const;
    void handle(const SDL_Event& event);
    void drainEvents();
    void dispatchTaken();
    void readConnection();
    bool keyHeld() const;

    SdlDisplay& display_;
    HostInput& input_;
    SdlWindow& window_;
    X11KeyPress x11Press_;  // the Alt of the X key press SDL reports next
    std::uint64_t readPeriod_ = 0;  // the ten seconds of the monotonic clock of the last read
    // The frame of the grid in which the connection was last looked at: a
    // pass looks once, as its wait ends; a look between passes would find
    // what the next wait finds at once anyway.
    std::uint64_t lookedFrame_ = 0;
    LocalClock clock_;
};

}  // namespace taxameter
