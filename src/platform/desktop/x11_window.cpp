// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/x11_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>


namespace taxameter {

namespace {

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

X11Window x11Of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    return {info.info.x11.display, info.info.x11.window};
}

void setProperty(const X11Window& x, const char* name, const char* type, const std::string& value) {
    const Atom property = XInternAtom(x.display, name, False);
    const Atom kind = XInternAtom(x.display, type, False);
    XChangeProperty(x.display, x.window, property, kind, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
}

}  // namespace

bool windowManagerRuns(SDL_Window* window) {
    const X11Window x = x11Of(window);
    if (x.display == nullptr) return true;
    // A window manager that follows the desktop conventions names its own
    // check window on the root window, and the check window names itself.
    const Atom check = XInternAtom(x.display, "_NET_SUPPORTING_WM_CHECK", False);
    auto checkWindowOf = [&](Window of) -> Window {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        Window found = 0;
        if (XGetWindowProperty(x.display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) ==
                Success &&
            type == XA_WINDOW && format == 32 && items == 1) {
            found = *reinterpret_cast<Window*>(data);
        }
        if (data != nullptr) XFree(data);
        return found;
    };
    const Window root = DefaultRootWindow(x.display);
    const Window supporting = checkWindowOf(root);
    return supporting != 0 && checkWindowOf(supporting) == supporting;
}

long ownEventMask(SDL_Window* window) {
    const X11Window x = x11Of(window);
    XWindowAttributes attributes;
    if (x.display == nullptr || XGetWindowAttributes(x.display, x.window, &attributes) == 0) return 0;
    return attributes.your_event_mask;
}

void setWindowNames(SDL_Window* window, const std::string& utf8, const std::string& latin1, long eventMask) {
    const X11Window x = x11Of(window);
    if (x.display == nullptr) {
        SDL_SetWindowTitle(window, utf8.c_str());
        return;
    }
    // SDL would set two of these names, through Xlib's conversions of the
    // locale, which cost more than the rest of the second's title change:
    // on X11 all four are set here alone.
    const bool quiet = (eventMask & PropertyChangeMask) != 0;
    if (quiet) {
        XGrabServer(x.display);
        XSelectInput(x.display, x.window, eventMask & ~PropertyChangeMask);
    }
    setProperty(x, "_NET_WM_NAME", "UTF8_STRING", utf8);
    setProperty(x, "_NET_WM_ICON_NAME", "UTF8_STRING", utf8);
    setProperty(x, "WM_NAME", "STRING", latin1);
    setProperty(x, "WM_ICON_NAME", "STRING", latin1);
    if (quiet) {
        XSelectInput(x.display, x.window, eventMask);
        XUngrabServer(x.display);
    }
}

}  // namespace taxameter
