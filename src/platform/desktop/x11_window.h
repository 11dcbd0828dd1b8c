// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What SDL leaves undone for a window on an X server: whether a window
// manager runs (without one, SDL's full screen keeps the window's size),
// and the window's names in UTF-8 (SDL converts the title through the
// process's locale, which is "C" here, and sets no icon name). On any other
// video system these do nothing and report a window manager.
#include <string>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace taxameter {

bool windowManagerRuns(SDL_Window* window);

// The events the program itself has selected on its X window (0 on any
// other video system). Asks the server: call once, as the window opens.
long ownEventMask(SDL_Window* window);

// The title and the icon name, in UTF-8 for the window manager and task
// bars, and in Latin-1 for X clients that read only the old properties.
// The title changes every second while metering; the program's own notice
// of each property change would wake it once more each time, so while the
// names are set `eventMask` (ownEventMask) is selected without property
// changes, the server held meanwhile so that no other client's change of a
// property goes unseen. The requests are not flushed: they go out with the
// next present, or before the program next sleeps (flushDisplayOutput).
void setWindowNames(SDL_Window* window, const std::string& utf8, const std::string& latin1, long eventMask);

// Whether Alt was held for a key press, as the X server sent it with the
// press. SDL keeps a record of the modifiers of its own, which it makes
// anew from the keyboard's state at that moment whenever the window gains
// the focus; a press still in the queue then can lose its Alt (in a burst
// of Alt+Enter under a window manager that moves the focus as the window
// goes to full screen and back, Enter would reach the meter). SDL hands on
// every X event before its own (SDL_SYSWMEVENT, once enabled): noteKeyEvent
// takes each, and the key press SDL reports next is the one it noted; Alt
// counts when either says it was held.
struct X11KeyPress {
    bool noted = false;
    bool alt = false;
};
void noteKeyEvent(const SDL_SysWMmsg& message, X11KeyPress& press);

}  // namespace taxameter
