// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The host, written once: the face (platform.h) on the parts a window
// system gives it (host_parts.h). It keeps the key queue's answers, the
// frame pacer and what decides how long a wait sleeps, the picture as last
// presented, the caption, the start's settings lines and the printer's
// keep-alive; the parts only take events, sleep, and paint.
//
// A wait sleeps in the event source, step by step: to the next frame
// boundary while the picture changes, until the clock's text changes while
// the meter runs, or until an event; what arrives meanwhile is taken at
// once, and a key, a close, a request to end or a lost display end the
// sleep. Presents keep to the display's frames and are held while the
// passes of a change of the clock draw, so that the clock and the amount
// reach the screen together.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/common/frame_pacer.h"
#include "platform/common/frame_present.h"
#include "platform/common/host_settings.h"
#include "platform/common/window_settings.h"
#include "platform/host/host_parts.h"
#include "platform/platform.h"

namespace taxameter {

class HostLoop : public Platform {
public:
    // Says at start what the settings say wrong, the printer setting's
    // problem included.
    HostLoop(HostParts parts, HostSettings& settings);
    ~HostLoop() override;
    HostLoop(const HostLoop&) = delete;
    HostLoop& operator=(const HostLoop&) = delete;

    bool openGraphics(std::string& whyNot) override;
    void closeGraphics() override;
    void writeTerminal(std::string_view cp437) override;
    void writeMessage(const char* english) override;
    bool terminalInView() const override;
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
    PrinterPort& printerPort() override;
    SoundOutput& sound() override;
    void keepUnprintedReport(std::string_view report) override;

private:
    bool waitEnds() const;
    SleepStep look(WaitKind kind, std::uint64_t start, std::int64_t textSecond, const FrameView& frame);
    void sleepFor(const FrameView& frame, WaitKind kind);
    void presentIfDue(const FrameView& frame);

    HostParts parts_;
    WindowSettings settings_;
    std::string caption_;  // code page 437, after the program's name
    bool captionSent_ = false;
    FramePacer pacer_;  // on the event source's monotonic clock
    bool paced_ = true;  // false: the display paces the presents itself
    std::uint64_t presentedVersion_ = 0;
    // The picture as last presented, so that a present sends only what
    // changed; anything that may have spoilt the window's copy sends all.
    std::unique_ptr<ShownPicture> shown_;
    // What the program did since the last wait decides how long the next
    // may sleep; after a change of the clock's text presents are held until
    // the passes of that change have drawn it all.
    WaitActivity activity_;
    bool breakAtWait_ = false;  // the break key was pressed before this wait began
    // The frame of the last pump or wait: a port waiting for its printer
    // keeps the window painted with it.
    FrameView lastFrame_;
};

}  // namespace taxameter
