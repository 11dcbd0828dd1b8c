// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/sdl_events.h"

#include <SDL2/SDL.h>

#include "platform/desktop/display_loss.h"
#include "platform/desktop/sdl_key_names.h"
#include "platform/desktop/sdl_window.h"
#include "platform/posix/input_wait.h"
#include "platform/posix/signals.h"

namespace taxameter {

namespace {
// SDL is asked for events at least this often, for its own upkeep.
constexpr std::uint64_t upkeepNanoseconds = 10000000000;
}  // namespace

SdlEvents::SdlEvents(SdlDisplay& display, HostInput& input, SdlWindow& window)
    : display_(display), input_(input), window_(window) {}

bool SdlEvents::reachable() const { return display_.window != nullptr && displayLoss().empty(); }

void SdlEvents::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            input_.closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) input_.closed = true;
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESTORED) {
                input_.repaint = true;
            }
            break;
        case SDL_SYSWMEVENT:
            noteKeyEvent(*event.syswm.msg, x11Press_);
            break;
        case SDL_KEYDOWN: {
            const Uint16 mod = event.key.keysym.mod;
            const bool alt = (x11Press_.noted && x11Press_.alt) || (mod & KMOD_ALT) != 0;
            x11Press_ = X11KeyPress{};
            const KeyModifiers modifiers{(mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0, alt, (mod & KMOD_NUM) != 0};
            if (queueKeyPress(input_.keys, keyNameOfSdl(event.key.keysym.sym), modifiers, event.key.repeat != 0) ==
                KeyAction::toggleFullscreen) {
                window_.toggleFullscreen();
            }
            break;
        }
        case SDL_TEXTINPUT:
            queueTextInput(input_.keys, event.text.text);
            break;
        default:
            break;
    }
}

void SdlEvents::drainEvents() {
    if (!reachable()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handle(event);
}

// The events SDL has taken already; reads nothing.
void SdlEvents::dispatchTaken() {
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
}

void SdlEvents::readConnection() {
    SDL_PumpEvents();
    dispatchTaken();
    display_.readPending = false;
    readPeriod_ = monotonicNanoseconds() / upkeepNanoseconds;
}

// Takes what has arrived without waiting, looking at the connection at
// most once a frame. With no connection to look at, SDL reads for itself,
// as it always does.
void SdlEvents::takeArrived() {
    if (!reachable()) return;
    const DisplayConnection& connection = display_.connection;
    if (connection.kind == DisplayConnection::Kind::none) {
        drainEvents();
        return;
    }
    const std::uint64_t frame = monotonicNanoseconds() / display_.frameTicks;
    bool read = display_.readPending || eventsAlreadyRead(connection);
    if (!read && frame != lookedFrame_) {
        lookedFrame_ = frame;
        read = waitForInput(connection.descriptor, 0).connection;
    }
    if (read) {
        readConnection();
    } else {
        dispatchTaken();
    }
}

void SdlEvents::takeBeforeSleep() {
    if (display_.connection.kind == DisplayConnection::Kind::none) {
        drainEvents();
    } else {
        dispatchTaken();
    }
}

void SdlEvents::takeBeforeKeyQuestion() {
    if (display_.connection.kind == DisplayConnection::Kind::none) drainEvents();
}

bool SdlEvents::takePending() {
    if (display_.connection.kind == DisplayConnection::Kind::none) return false;
    if (!display_.readPending && !eventsAlreadyRead(display_.connection)) return false;
    readConnection();
    return true;
}

// Wayland repeats held keys in SDL itself, as it is asked for events: while
// a key is down, SDL is asked on every frame.
bool SdlEvents::keyHeld() const {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int k = 0; k < count; ++k) {
        if (state[k] != 0) return true;
    }
    return false;
}

WaitKind SdlEvents::beginWait(WaitKind kind) {
    if (kind != WaitKind::frame && display_.connection.kind == DisplayConnection::Kind::wayland && keyHeld()) {
        kind = WaitKind::frame;
    }
    traceWait(display_.trace, monotonicNanoseconds(), kind == WaitKind::keyOnly);
    return kind;
}

// Sleeps in the display connection, and reads it when it has data. A host
// without a connection to wait on sleeps until the next display frame
// begins. A plain sleep, not SDL_WaitEventTimeout: while that waits, every
// event it takes sends a wake-up through a second X connection, and a
// wake-up that reaches the server after the window is gone fails with
// BadWindow, which makes Xlib end the process.
SleepEnd SdlEvents::sleep(WaitKind /*kind*/, const SleepStep& step) {
    static_assert(noTimeout == noSleepLimit && noAlarm == noSleepLimit);
    const DisplayConnection& connection = display_.connection;
    if (connection.kind == DisplayConnection::Kind::none) {
        const std::uint64_t now = monotonicNanoseconds();
        const std::uint64_t next = now - now % display_.frameTicks + display_.frameTicks;
        SDL_Delay(static_cast<Uint32>((next - now + 999999) / 1000000));
        drainEvents();
        return SleepEnd::once;
    }
    flushDisplayOutput(connection);
    const InputReady ready = waitForInput(connection.descriptor, step.timeout, step.alarm);
    lookedFrame_ = monotonicNanoseconds() / display_.frameTicks;
    if (ready.wokenUp) return SleepEnd::woken;
    if (ready.connection) readConnection();
    return SleepEnd::slept;
}

// Wayland repeats held keys in SDL itself, so SDL is asked at every wake
// there; elsewhere every ten seconds is enough for its upkeep.
void SdlEvents::sleepOver() {
    const DisplayConnection::Kind kind = display_.connection.kind;
    if (kind == DisplayConnection::Kind::none) return;
    if (kind == DisplayConnection::Kind::wayland || monotonicNanoseconds() / upkeepNanoseconds != readPeriod_) {
        readConnection();
    }
}

bool SdlEvents::endRequested() const { return quitSignalled(); }

std::uint64_t SdlEvents::monotonicNow() const { return monotonicNanoseconds(); }

std::int64_t SdlEvents::wallNow() const { return wallClockNanoseconds(); }

ClockReading SdlEvents::timeOfDay() { return localTimeOfDay(clock_); }

}  // namespace taxameter
