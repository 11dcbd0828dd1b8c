// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the desktop host's parts (the window, its events, its present)
// share of the one window: the SDL window, the connection to its display
// server, and the wait trace.
#include <cstdint>

#include "platform/desktop/sdl_connection.h"
#include "platform/desktop/wait_trace.h"

struct SDL_Window;

namespace taxameter {

struct SdlDisplay {
    SDL_Window* window = nullptr;
    DisplayConnection connection;
    // The X library holds events it read while presenting, where the
    // connection no longer shows them: the next look reads them.
    bool readPending = false;
    // The display's frame, for looking at the connection once a frame.
    std::uint64_t frameTicks = 1000000000 / 60;
    WaitTrace trace = waitTraceFromEnvironment();
};

}  // namespace taxameter
