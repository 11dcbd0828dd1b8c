#pragma once
// SIGINT is the break key; SIGTERM and SIGHUP ask the program to end.
namespace taxameter {

void installSignalHandlers();
bool takeInterruptSignal();
bool terminationRequested();

}  // namespace taxameter
