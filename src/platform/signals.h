#pragma once
// SIGINT is the break key; SIGTERM and SIGHUP ask the program to end;
// SIGPIPE is ignored, so a broken printer pipe is a failed write.
namespace taxameter {

void installSignalHandlers();
bool takeInterruptSignal();
bool terminationRequested();

}  // namespace taxameter
