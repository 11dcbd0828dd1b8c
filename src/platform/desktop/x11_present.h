// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Presenting to a window on an X server without waiting for it. SDL's
// window surface sends its pixels through a shared memory segment and then
// waits for the server's answer, so that it may write the segment again:
// one more wake-up of the program for every present. Here the window's
// picture is kept in memory of the program's own and its changed
// rectangles go out as plain image requests, which carry the pixels in the
// request itself: nothing is shared with the server, so nothing has to be
// waited for, and it works on a remote display as well. What SDL still does
// for the window (events, its size, full screen) is unchanged.
#include <cstdint>
#include <memory>

#include "platform/ega_colour.h"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;

namespace taxameter {

class X11Present {
public:
    // Null where the window is not on an X server, or its visual is not
    // true (or direct) colour at 16 or 32 bits a pixel: SDL's window
    // surface serves there.
    static std::unique_ptr<X11Present> open(SDL_Window* window);
    ~X11Present();  // frees what it holds on the server, unless the display is lost
    X11Present(const X11Present&) = delete;
    X11Present& operator=(const X11Present&) = delete;

    // The window's picture in memory at the window's size, or at the
    // largest size within maxPicturePixels (frame_blit.h) for a larger
    // window, shown in its middle: the same surface while the size stays,
    // else a new one, black.
    SDL_Surface* surface(int windowWidth, int windowHeight);
    // Sends the rectangles of the surface to the window, and does not wait;
    // the whole surface with the black around it.
    void send(const SDL_Rect* rects, int count);
    // The pixel of a colour on the window's visual.
    std::uint32_t pixelOf(Rgb rgb) const;

    struct Impl;

private:
    explicit X11Present(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace taxameter
