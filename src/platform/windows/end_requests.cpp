// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/end_requests.h"

#include <windows.h>

#include <atomic>

#include "platform/windows/message_wait.h"

namespace taxameter {

namespace {

std::atomic<bool> endPending{false};
std::atomic<bool> ending{false};

// Runs on a thread of its own. For closing the console, logging off and
// shutting down, Windows ends the process as soon as the handler returns:
// it waits (Windows allows some 5 s) until the run has come to its end.
BOOL WINAPI onConsoleControl(DWORD event) {
    requestEnd();
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    for (int i = 0; i < 400 && !ending.load(); ++i) Sleep(10);
    return TRUE;
}

}  // namespace

void installEndRequestHandlers() { SetConsoleCtrlHandler(onConsoleControl, TRUE); }

void requestEnd() {
    endPending.store(true);
    wakeUpWaits();
}

bool endRequested() { return endPending.load(); }

void programEnding() { ending.store(true); }

}  // namespace taxameter
