// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The connection to the display server behind an SDL window, so that the
// window's waits can sleep on it: its descriptor, and whether events were
// already read from it into the client library's queue (which leaves the
// descriptor quiet though events wait).
struct SDL_Window;

namespace taxameter {

struct DisplayConnection {
    enum class Kind { none, x11, wayland };
    Kind kind = Kind::none;  // none: the host offers nothing to wait on
    int descriptor = -1;
    void* display = nullptr;
};

DisplayConnection displayConnectionOf(SDL_Window* window);

// True when the X11 library holds events it has read already. Reads
// nothing.
bool eventsAlreadyRead(const DisplayConnection& connection);

// Sends what the X11 library holds back of the requests made (nothing when
// it holds none), so that nothing waits while the program sleeps.
void flushDisplayOutput(const DisplayConnection& connection);

// A function of a library that SDL has loaded already (nullptr when it has
// not); nothing is loaded here. The Wayland client library is SDL's to
// load; libX11 is linked anyway.
void* loadedFunction(const char* library, const char* name);

}  // namespace taxameter
