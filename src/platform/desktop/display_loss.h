// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window's connection to its display. When the X server goes away
// (killed, its session ended), Xlib would end the process at once with
// status 1 and its own message, past every end of this program; when the
// Wayland compositor goes away, SDL would report it as a closed window.
// Instead the loss is recorded and the connection left dead, so that the
// run ends through its own error path.
#include <string>

struct SDL_Window;

namespace taxameter {

// Takes over the loss of the window's X connection, and watches a Wayland
// connection for its loss (nothing for other video drivers). Call once the
// window exists. A quit signal held up by the display cuts the connection.
void watchDisplayConnection(SDL_Window* window);
// Call before the window's display is closed: the Wayland connection goes
// with it.
void forgetDisplayConnection();
// Call once the display is closed. Until then a quit signal held up in
// closing the window or the display (each waits for the server) still
// cuts the connection.
void displayConnectionClosed();

// True once the connection was shut down because a quit signal was held up
// by a call to the display (signals.h): that loss is the quit's, not the
// display's.
bool displayCutForQuit();

// Empty while the connection stands; once it is lost, what to tell the
// user. From then on no call may go to the display: closing the window or
// the video subsystem would only ask the dead connection again.
std::string displayLoss();

}  // namespace taxameter
