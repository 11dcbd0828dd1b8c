// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Windows host's window and its messages: a Win32 window, its title,
// full screen, the messages into the host's input (keys, characters, the
// close button, repaints), and the waits on a waitable timer and the
// thread's message queue; the console's and the session's requests to end,
// the local clock and standard error for the text display.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host/host_parts.h"

namespace taxameter {

class GdiPresenter;

class Win32Window final : public WindowSystem, public EventSource {
public:
    // Installs the handlers of the requests to end.
    Win32Window(HostInput& input, GdiPresenter& presenter);
    // Tells those handlers that the program ends.
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    bool open(WindowSettings& settings, std::string_view caption, std::string& whyNot) override;
    void close() override;
    bool isOpen() const override { return window_ != nullptr; }
    void showCaption(std::string_view caption) override;
    int refreshHz() const override { return refreshHz_; }

    void takeArrived() override;
    SleepEnd sleep(WaitKind kind, const SleepStep& step) override;
    bool endRequested() const override;
    std::uint64_t monotonicNow() const override;
    std::int64_t wallNow() const override;
    ClockReading timeOfDay() override;

    // The window procedure's: one message for this window.
    LRESULT message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void keyDown(WPARAM virtualKey, bool system, bool repeat);
    void character(wchar_t unit);
    void setFullscreen(bool on);

    HostInput& input_;
    GdiPresenter& presenter_;
    HWND window_ = nullptr;
    int refreshHz_ = 60;
    bool fullscreen_ = false;
    WINDOWPLACEMENT windowed_{};
    wchar_t highSurrogate_ = 0;
};

}  // namespace taxameter
