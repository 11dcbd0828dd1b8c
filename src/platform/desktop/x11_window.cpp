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

void setProperty(const X11Window& x, Atom property, Atom kind, const std::string& value) {
    XChangeProperty(x.display, x.window, property, kind, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
}

// The atoms of the window's names, looked up once for the display: the
// names change every second.
struct NameAtoms {
    Display* display = nullptr;
    Atom netName = 0, netIconName = 0, utf8 = 0, name = 0, iconName = 0, string = 0;
};

const NameAtoms& nameAtoms(Display* display) {
    static NameAtoms atoms;
    if (atoms.display != display) {
        atoms.display = display;
        atoms.netName = XInternAtom(display, "_NET_WM_NAME", False);
        atoms.netIconName = XInternAtom(display, "_NET_WM_ICON_NAME", False);
        atoms.utf8 = XInternAtom(display, "UTF8_STRING", False);
        atoms.name = XInternAtom(display, "WM_NAME", False);
        atoms.iconName = XInternAtom(display, "WM_ICON_NAME", False);
        atoms.string = XInternAtom(display, "STRING", False);
    }
    return atoms;
}

// The errors of the requests made meanwhile, which Xlib's own handler
// would end the process for.
int ignoreError(Display*, XErrorEvent*) { return 0; }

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
    // A window manager that went away may leave the root naming a check
    // window that no longer exists: asking it is an error, and the answer no.
    XSync(x.display, False);
    auto* before = XSetErrorHandler(ignoreError);
    const Window root = DefaultRootWindow(x.display);
    const Window supporting = checkWindowOf(root);
    const bool runs = supporting != 0 && checkWindowOf(supporting) == supporting;
    XSync(x.display, False);
    XSetErrorHandler(before);
    return runs;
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
    const NameAtoms& atoms = nameAtoms(x.display);
    setProperty(x, atoms.netName, atoms.utf8, utf8);
    setProperty(x, atoms.netIconName, atoms.utf8, utf8);
    setProperty(x, atoms.name, atoms.string, latin1);
    setProperty(x, atoms.iconName, atoms.string, latin1);
    if (quiet) {
        XSelectInput(x.display, x.window, eventMask);
        XUngrabServer(x.display);
    }
}

void noteKeyEvent(const SDL_SysWMmsg& message, X11KeyPress& press) {
    // A key press SDL makes up itself (for a key held as the focus comes)
    // follows another X event: it keeps SDL's own record.
    press.noted = message.subsystem == SDL_SYSWM_X11 && message.msg.x11.event.type == KeyPress;
    press.alt = press.noted && (message.msg.x11.event.xkey.state & Mod1Mask) != 0;
}

}  // namespace taxameter
