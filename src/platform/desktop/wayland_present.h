// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The picture on a Wayland window through shared-memory buffers of the
// program's own, on a surface of its own that lies over the window's (a
// subsurface). SDL 2's Wayland driver has no software window surface: it
// would stand in a GL renderer's texture, and a software GL then wakes a
// thread a core on every present. Four memories take turns; each keeps the
// picture it holds, so a present writes into it only what changed since,
// and tells the compositor only what changed on the screen. No present
// brings a release back (buffer_turns.h): while metering, the compositor
// answers once every three presents. In a window beyond maxPicturePixels
// (frame_blit.h) the memories are of the bounded size, as on X11. The
// Wayland client library is SDL's, used through what SDL has loaded.
#include <memory>

#include "platform/common/frame_blit.h"
#include "platform/platform.h"

struct SDL_Window;

namespace taxameter {

class WaylandPresent {
public:
    // None when the window is not on Wayland, or the compositor or the
    // client library lacks what it takes.
    static std::unique_ptr<WaylandPresent> open(SDL_Window* window);
    ~WaylandPresent();
    WaylandPresent(const WaylandPresent&) = delete;
    WaylandPresent& operator=(const WaylandPresent&) = delete;

    // Shows the frame in a window of that size, all of it when `spoilt`
    // (an expose, a resize, the first present). False when no memory is
    // known to be free of the compositor yet: its answer arrives on the
    // connection, and the present is made again then.
    bool present(const FrameView& frame, int width, int height, PictureFill fill, bool spoilt);

    struct State;

private:
    explicit WaylandPresent(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace taxameter
