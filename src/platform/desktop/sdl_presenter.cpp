// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/sdl_presenter.h"

#include <SDL2/SDL.h>

#include "platform/desktop/wayland_present.h"
#include "platform/desktop/x11_present.h"

namespace taxameter {

SdlPresenter::SdlPresenter(SdlDisplay& display) : display_(display) {}

SdlPresenter::~SdlPresenter() = default;

void SdlPresenter::attach(SDL_Window* window, DisplayConnection::Kind kind, PictureFill fill) {
    fill_ = fill;
    firstShown_ = false;
    x11_ = X11Present::open(window);
    if (kind == DisplayConnection::Kind::wayland) wayland_ = WaylandPresent::open(window);
}

void SdlPresenter::detach() {
    wayland_.reset();
    x11_.reset();
    shownSurface_ = nullptr;
}

// The plane through the palette into the window's picture, letterboxed: all
// of it when the window's copy may be spoilt, else the rectangles that
// changed since the last present. On Wayland, false while the compositor
// may still hold every memory the picture can go into: its answer wakes
// the wait, which presents again.
bool SdlPresenter::paint(const FrameView& frame, bool spoilt, ShownPicture& shown) {
    SDL_Window* window = display_.window;
    if (wayland_) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        if (!wayland_->present(frame, width, height, fill_, spoilt)) return false;
    } else if (SDL_Surface* surface = windowPicture()) {
        const bool resized = surface->w != shownWidth_ || surface->h != shownHeight_;
        if (resized) box_ = letterboxFor(surface->w, surface->h, fill_);
        if (spoilt || surface != shownSurface_ || resized) shown.valid = false;
        const FrameUpdate update = frameUpdate(shown, frame);
        if (update.count > 0) {
            std::uint32_t colours[16];
            paletteColours(frame.palette, colours, [this, surface](Rgb rgb) {
                return x11_ ? x11_->pixelOf(rgb) : SDL_MapRGB(surface->format, rgb.r, rgb.g, rgb.b);
            });
            SDL_LockSurface(surface);
            if (update.whole && (box_.left > 0 || box_.top > 0)) {
                SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
            }
            blitUpdate(update, frame, colours, box_,
                       PixelTarget{static_cast<std::uint8_t*>(surface->pixels), surface->pitch,
                                   surface->format->BytesPerPixel});
            SDL_UnlockSurface(surface);
            send(update, *surface);
            noteShown(shown, frame, update);
            shownSurface_ = surface;
            shownWidth_ = surface->w;
            shownHeight_ = surface->h;
        }
    }
    if (!firstShown_) traceFirstFrame(display_.trace);
    firstShown_ = true;
    return true;
}

SDL_Surface* SdlPresenter::windowPicture() {
    if (!x11_) return SDL_GetWindowSurface(display_.window);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(display_.window, &width, &height);
    return x11_->surface(width, height);
}

// The update's rectangles of the picture to the window; all of the
// window, letterbox included, when the update is whole.
void SdlPresenter::send(const FrameUpdate& update, const SDL_Surface& surface) {
    SDL_Rect sent[maxChangedRects];
    for (int k = 0; k < update.count; ++k) {
        const PixelRect rect = windowRectOf(box_, update.rects[k]);
        sent[k] = SDL_Rect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    }
    if (update.whole) sent[0] = SDL_Rect{0, 0, surface.w, surface.h};
    if (x11_) {
        x11_->send(sent, update.count);
        return;
    }
    if (update.whole) {
        SDL_UpdateWindowSurface(display_.window);
    } else {
        SDL_UpdateWindowSurfaceRects(display_.window, sent, update.count);
    }
    // SDL's present waits for the server's answer, and the X library keeps
    // the events that came with it where the connection no longer shows
    // them.
    display_.readPending = true;
}

}  // namespace taxameter
