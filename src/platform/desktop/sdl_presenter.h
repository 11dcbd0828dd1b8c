// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The desktop host's present: the plane through the palette into the
// window, letterboxed, by the program's own X11 requests (x11_present.h),
// its own Wayland buffers (wayland_present.h), or else SDL's window
// surface.
#include <memory>

#include "platform/common/frame_blit.h"
#include "platform/desktop/sdl_display.h"
#include "platform/host/host_parts.h"

struct SDL_Surface;
struct SDL_Window;

namespace taxameter {

class X11Present;
class WaylandPresent;

class SdlPresenter final : public Presenter {
public:
    explicit SdlPresenter(SdlDisplay& display);
    ~SdlPresenter() override;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    // A window opened on a connection of `kind`: the present that serves it.
    void attach(SDL_Window* window, DisplayConnection::Kind kind, PictureFill fill);
    // True when the program's own X11 present serves the window.
    bool onX11() const { return x11_ != nullptr; }
    void detach();

    bool paint(const FrameView& frame, bool spoilt, ShownPicture& shown) override;

private:
    SDL_Surface* windowPicture();
    void send(const FrameUpdate& update, const SDL_Surface& surface);

    SdlDisplay& display_;
    PictureFill fill_ = PictureFill::sharp;
    bool firstShown_ = false;  // the window's first present went out
    // The picture's place in the window, made anew when the window's size
    // is no longer that of the picture last shown.
    Letterbox box_;
    SDL_Surface* shownSurface_ = nullptr;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    // On an X server the picture goes out without waiting for the server;
    // on Wayland through buffers of the program's own; elsewhere through
    // SDL's window surface.
    std::unique_ptr<X11Present> x11_;
    std::unique_ptr<WaylandPresent> wayland_;
};

}  // namespace taxameter
