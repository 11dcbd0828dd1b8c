// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/display_loss.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace taxameter {

namespace {

std::atomic<bool> lost{false};
std::string lostDisplayName;  // written before `lost` is set, read after

// Returning from the exit handler leaves the connection marked dead: every
// later Xlib call on it returns at once instead of ending the process.
void keepRunning(Display*, void*) {}

// Called by Xlib for a connection that broke, before its exit handler. It
// must return, or the default one ends the process; setting the exit
// handler here also covers the connections of SDL's own that this program
// never sees.
int onConnectionLost(Display* display) {
    if (!lost.load()) {
        lostDisplayName = DisplayString(display);
        lost.store(true);
    }
    XSetIOErrorExitHandler(display, keepRunning, nullptr);
    return 0;
}

}  // namespace

void watchDisplayConnection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    XSetIOErrorHandler(onConnectionLost);
    XSetIOErrorExitHandler(info.info.x11.display, keepRunning, nullptr);
}

std::string displayLoss() {
    if (!lost.load()) return {};
    return "the connection to the display " + lostDisplayName + " was lost";
}

}  // namespace taxameter
