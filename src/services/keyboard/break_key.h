#pragma once
// The break key and the host's requests to quit.
//
// This is a library of its own below the screen and printer services, which
// perform the break check at the start of every printText and printer text.
namespace taxameter {

struct Services;

// Takes the host's break presses into KeyboardState::breakRequested; if it is
// set, clears it, discards every queued key and ends the program as its
// normal end does (throws NormalEnd). A closed window or SIGINT/SIGTERM/SIGHUP end
// the program here too.
void checkBreak(Services& services);

// Ends the program (throws NormalEnd) when the host asks to quit: the window
// was closed, or SIGINT/SIGTERM/SIGHUP arrived. Checked by every key service, so
// the close button works in every phase, the pause included. A display lost
// under the graphics screen is error 5, after a line saying so.
void checkQuit(Services& services);

}  // namespace taxameter
