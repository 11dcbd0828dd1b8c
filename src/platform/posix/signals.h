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

// How long the run may take to end after the first of the three signals
// before `stalled` runs: the normal end takes milliseconds.
inline constexpr int quitGraceMilliseconds = 1000;
// A call that waits on a peer which has stopped answering (an X server
// behind a stalled network) never sees a signal: the library it waits in
// goes back to waiting. `stalled` runs on a thread of its own when the run
// is still going quitGraceMilliseconds after the first quit signal, to
// break such a wait (shutting down a socket ends every wait on it); it
// must only do what is safe from any thread. One at a time: the last one
// given counts, nullptr none.
void whenQuitStalls(void (*stalled)());

}  // namespace taxameter
