// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// SIGINT, SIGTERM and SIGHUP ask the program to end: each ends the run at
// once, from every phase, through its normal end. (The break key of the
// window, Ctrl+Pause, is not a signal: it keeps the break key's rule of
// being seen at the next key read or text output.) SIGPIPE is ignored, so
// a broken printer pipe is a failed write.
namespace taxameter {

void installSignalHandlers();
// True from the moment one of the three signals arrived. Safe to ask from
// any thread.
bool quitSignalled();

}  // namespace taxameter
