// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The break key and the host's requests to quit.
//
// This is a library of its own below the screen and printer services, which
// perform the break check at the start of every printText and printer text.
#include "platform/platform.h"

namespace taxameter {

// Takes the host's break flag; when the break key was pressed, discards
// every queued key and ends the program as its normal end does (throws
// NormalEnd). A closed window or SIGINT/SIGTERM/SIGHUP end the program here
// too, as checkQuit says.
void checkBreak(Platform& host, bool graphicsShown);

// Ends the program (throws NormalEnd) when the host asks to quit: the window
// was closed, or SIGINT/SIGTERM/SIGHUP arrived. Checked by every key service, so
// the close button works in every phase, the pause included. A display lost
// while the graphics screen is shown is error 5, after a line saying so.
void checkQuit(Platform& host, bool graphicsShown);

}  // namespace taxameter
