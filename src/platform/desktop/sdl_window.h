// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The desktop host's window: an SDL2 window on X11 or Wayland, its title
// and icon, full screen with or without a window manager, the loss of its
// display, and standard error for the text display.
#include <string>
#include <string_view>

#include "platform/desktop/sdl_display.h"
#include "platform/host/host_parts.h"

struct SDL_Rect;

namespace taxameter {

class SdlPresenter;

class SdlWindow final : public WindowSystem {
public:
    // Installs the signal handlers and SDL's hints.
    SdlWindow(SdlDisplay& display, HostInput& input, SdlPresenter& presenter);
    // Ends SDL, unless its display is gone or a quit signal left it open.
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool open(WindowSettings& settings, std::string_view caption, std::string& whyNot) override;
    void close() override;
    bool isOpen() const override;
    void showCaption(std::string_view caption) override;
    int refreshHz() const override { return refreshHz_; }
    bool displayGone() const override;
    std::string displayLost() const override;
    const char* inUserLanguage(const char* english) const override;

    void toggleFullscreen() { setFullscreen(!fullscreen_); }

private:
    void setFullscreen(bool on);

    SdlDisplay& display_;
    HostInput& input_;
    SdlPresenter& presenter_;
    int refreshHz_ = 60;
    bool openedOnce_ = false;
    bool fullscreen_ = false;
    // Without a window manager full screen is a window that covers the
    // display; `windowed_` is where the window was before.
    bool windowManager_ = true;
    int windowed_[4] = {};  // x, y, width, height
    long eventMask_ = 0;    // the window's own events on X11 (x11_window.h)
};

}  // namespace taxameter
