// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The browser host's parts, all on the page: the canvas as the window and
// its present, the page's key presses and sleeps as the event source (a
// sleep hands the browser the thread until the page's timer or an event
// wakes it: ASYNCIFY), the page's text for the text display, and the
// report handed to the page as the printer. The page's script (page.js)
// does the browser's side; host_library.js is the bridge.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host_parts.h"
#include "platform/web/web_printer_port.h"

struct WebKeyEvent;

namespace taxameter {

class WebSound;

class WebPage final : public WindowSystem, public EventSource, public Presenter, public HostPrinter {
public:
    WebPage(HostInput& input, WebSound& speaker);

    // The page has no thread for the tone player: its ticks are raised
    // from pump and the waits, as many as the time since the speaker went
    // on asks for. `tick` is one tick of the player.
    void tickPlayerWith(std::function<void()> tick) { playerTick_ = std::move(tick); }

    bool open(WindowSettings& settings, std::string_view caption, std::string& whyNot) override;
    void close() override;
    bool isOpen() const override { return graphics_; }
    // The page's title, which the tab shows: the window's title.
    void showCaption(std::string_view caption) override;
    int refreshHz() const override { return 0; }
    void writeText(std::string_view utf8) override;
    bool terminalInView() const override { return true; }

    void takeArrived() override;
    void takeBeforeKeyQuestion() override;
    void keyTaken(const HostKey& key) override;
    SleepEnd sleep(WaitKind kind, const SleepStep& step) override;
    bool endRequested() const override;
    std::uint64_t monotonicNow() const override;
    std::int64_t wallNow() const override;
    ClockReading timeOfDay() override;

    bool paint(const FrameView& frame, bool spoilt, ShownPicture& shown) override;

    std::string settingProblem() override { return {}; }
    PrinterPort& port(const std::function<bool()>& /*keepAlive*/) override { return printer_; }
    void keepUnprintedReport(std::string_view report) override { printer_.keepUnprinted(report); }

private:
    void drainEvents();
    void handle(const WebKeyEvent& event);
    void tickSpeaker();

    HostInput& input_;
    WebSound& speaker_;
    std::function<void()> playerTick_;
    bool graphics_ = false;
    // At most one present per frame of the page: pump runs many times a
    // pass.
    bool presentedThisFrame_ = false;
    std::vector<std::uint8_t> rgba_ = std::vector<std::uint8_t>(planeWidth * planeHeight * 4);
    WebPrinterPort printer_;
};

}  // namespace taxameter
