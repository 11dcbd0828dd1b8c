// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/sdl_connection.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlibint.h>
#endif

namespace taxameter {

// Finds the descriptor behind an SDL window and looks after the X library's buffers around a sleep
// on it. displayConnectionOf fills a DisplayConnection from SDL's window information; the two
// functions after it cast its display back to an X type only when kind says x11, so kind and
// display must be set together. On Wayland the descriptor comes from a function that
// loadedFunction looks up at run time.
void* loadedFunction(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return nullptr;
    void* function = dlsym(handle, name);
    dlclose(handle);  // SDL keeps its own reference
    return function;
}

DisplayConnection displayConnectionOf(SDL_Window* window) {
    DisplayConnection connection;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads the version from the structure and fails without it, so it is
    // filled in first.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return connection;
    switch (info.subsystem) {
#if defined(SDL_VIDEO_DRIVER_X11)
        case SDL_SYSWM_X11: {
            if (info.info.x11.display == nullptr) break;
            connection.kind = DisplayConnection::Kind::x11;
            connection.display = info.info.x11.display;
            connection.descriptor = ConnectionNumber(info.info.x11.display);
            break;
        }
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
        case SDL_SYSWM_WAYLAND: {
            auto* getFd = reinterpret_cast<int (*)(wl_display*)>(
                loadedFunction("libwayland-client.so.0", "wl_display_get_fd"));
            if (info.info.wl.display == nullptr || getFd == nullptr) break;
            connection.kind = DisplayConnection::Kind::wayland;
            connection.display = info.info.wl.display;
            connection.descriptor = getFd(info.info.wl.display);
            break;
        }
#endif
        default:
            break;
    }
    // A negative descriptor discards kind and display too: whatever kind but none is returned has
    // a descriptor to wait on.
    if (connection.descriptor < 0) connection = DisplayConnection{};
    return connection;
}

bool eventsAlreadyRead(const DisplayConnection& connection) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (connection.kind == DisplayConnection::Kind::x11) {
        return XEventsQueued(static_cast<Display*>(connection.display), QueuedAlready) > 0;
    }
#endif
    return false;
}

void flushDisplayOutput(const DisplayConnection& connection) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (connection.kind != DisplayConnection::Kind::x11) return;
    // A flush also reads what the server has sent (two reads that mostly
    // find nothing): only when requests are held back. A present sends its
    // own at once.
    auto* display = static_cast<Display*>(connection.display);
    // The write pointer stands at the buffer's start when no request is held back; Xlibint.h gives
    // access to both fields.
    if (display->bufptr != display->buffer) XFlush(display);
#endif
}

}  // namespace taxameter
