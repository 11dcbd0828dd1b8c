// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The browser host: a 640 x 480 canvas on the page for the graphics screen,
// text on the page for the text display, the page's keys, the browser's
// local clock, Web Audio for the speaker and the print dialog (and a text
// download) for the printer. The page's script (web/page.js) does the
// browser's side; web/host_library.js is the bridge.
//
// The meter's waits stay blocking waits: the program is built with
// ASYNCIFY, and a wait hands the browser its thread until a key, or the
// next tick of the page's frame grid while the picture changes, or the next
// change of the clock's text while the meter runs (while the page is
// hidden, a beat of a worker whose timers the browser does not throttle
// stands in for the timers).
#include <functional>
#include <memory>

#include "platform/platform.h"

namespace taxameter {

class WebPlatform final : public Platform {
public:
    WebPlatform();
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // The page has no thread for the tone player: the host raises its ticks
    // from pump and the waits, as many as the time since the speaker went
    // on asks for. `tick` is one tick of the player (tonePlayerTick).
    void tickPlayerWith(std::function<void()> tick);

    bool openGraphics(std::string& whyNot) override;
    void closeGraphics() override;
    void writeTerminal(std::string_view cp437) override;
    bool terminalInView() const override { return true; }
    // The page's title, which the tab shows: the window's title.
    void setCaption(std::string_view cp437) override;
    void pump(const FrameView& frame) override;
    void waitForEvent(const FrameView& frame) override;
    bool keyWaiting() override;
    HostKey takeKey() override;
    void discardKeys() override;
    bool takeBreak() override;
    bool quitRequested() override;
    ClockReading timeOfDay() override;
    PrinterPort& printerPort() override;
    SoundOutput& sound() override;
    void keepUnprintedReport(std::string_view report) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace taxameter
