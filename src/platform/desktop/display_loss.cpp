// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/display_loss.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdlib>

#include "platform/common/cp437.h"
#include "platform/common/echo.h"
#include "platform/common/messages.h"
#include "platform/desktop/sdl_connection.h"
#include "platform/posix/signals.h"

namespace taxameter {

namespace {

std::atomic<bool> lost{false};
std::string lostDisplayName;  // written before `lost` is set, read after
// The connection's socket while a window is open, for cutOff; and whether
// the connection was cut here.
std::atomic<int> connectionSocket{-1};
std::atomic<bool> cut{false};

// A quit signal that a call to a server which has stopped answering holds
// up: the connection is shut down, which ends that call as a lost
// connection does, and every later one at once. The run then goes on to
// its normal end without the display (the server drops the window).
// Runs on the signals' stall watch.
void cutOff() {
    const int socket = connectionSocket.load();
    if (socket < 0) return;
    cut.store(true);
    shutdown(socket, SHUT_RDWR);
}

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

// A Wayland connection that broke shows only as the display's error, which
// SDL's event reading leaves set; SDL itself then merely asks to quit, as
// if the window had been closed.
struct WaylandWatch {
    void* display = nullptr;  // wl_display
    int (*error)(void*) = nullptr;
    std::string name;
};
WaylandWatch wayland;

void watchWayland([[maybe_unused]] const SDL_SysWMinfo& info) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
    auto* error = reinterpret_cast<int (*)(void*)>(loadedFunction("libwayland-client.so.0", "wl_display_get_error"));
    if (info.info.wl.display == nullptr || error == nullptr) return;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    wayland = WaylandWatch{info.info.wl.display, error, name != nullptr && *name != '\0' ? name : "wayland-0"};
#endif
}

}  // namespace

void watchDisplayConnection(SDL_Window* window) {
    connectionSocket.store(displayConnectionOf(window).descriptor);
    whenQuitStalls(cutOff);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return;
    if (info.subsystem == SDL_SYSWM_WAYLAND) watchWayland(info);
    if (info.subsystem != SDL_SYSWM_X11) return;
    XSetIOErrorHandler(onConnectionLost);
    XSetIOErrorExitHandler(info.info.x11.display, keepRunning, nullptr);
}

void forgetDisplayConnection() { wayland = WaylandWatch{}; }

void displayConnectionClosed() { connectionSocket.store(-1); }

bool displayCutForQuit() { return cut.load(); }

std::string displayLoss() {
    if (!lost.load() && wayland.display != nullptr && wayland.error(wayland.display) != 0) {
        lostDisplayName = wayland.name;
        lost.store(true);
    }
    if (!lost.load()) return {};
    return utf8ToCp437(filled(translated("the connection to the display %s was lost"), {echoed(lostDisplayName)}));
}

}  // namespace taxameter
