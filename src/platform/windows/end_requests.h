// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What asks the program to end on Windows, the counterpart of SIGINT,
// SIGTERM and SIGHUP: Ctrl+C, Ctrl+Break or closing the console it was
// started from, the user logging off, the system shutting down. Each ends
// the run at once, from every phase, through its normal end. (The window's
// break key, Ctrl+Pause, is not among them: it keeps the break key's rule
// of being seen at the next key read or text output.)
namespace taxameter {

void installEndRequestHandlers();
// Also called by the window for the session's end.
void requestEnd();
// True from the moment one of them arrived. Safe to ask from any thread.
bool endRequested();
// The program's end is near: a console handler waiting for it may return.
void programEnding();

}  // namespace taxameter
