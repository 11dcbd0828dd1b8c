// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What SDL leaves undone for a window on an X server: whether a window
// manager runs (without one, SDL's full screen keeps the window's size),
// and the window's names in UTF-8 (SDL converts the title through the
// process's locale, which is "C" here, and sets no icon name). On any other
// video system these do nothing and report a window manager.
#include <string>

struct SDL_Window;

namespace taxameter {

bool windowManagerRuns(SDL_Window* window);

// The title and the icon name, in UTF-8 for the window manager and task
// bars, and in Latin-1 for X clients that read only the old properties.
void setWindowNames(SDL_Window* window, const std::string& utf8, const std::string& latin1);

}  // namespace taxameter
