// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/break_key/break_key.h"

#include <string>

#include "services/errors/run_time_error.h"

namespace taxameter {

void checkQuit(Platform& host, bool graphicsShown) {
    // A display lost under the graphics screen ends the run as a display
    // that cannot be opened does. (Once the screen is back in text mode,
    // the error report included, the window no longer matters.)
    if (graphicsShown) {
        if (const std::string lost = host.displayLost(); !lost.empty()) {
            host.writeTerminal("taxameter: " + lost + "\n");
            raiseError(errorNumber::illegalCall);
        }
    }
    if (host.quitRequested()) throw NormalEnd{};
}

void checkBreak(Platform& host, bool graphicsShown) {
    checkQuit(host, graphicsShown);
    if (!host.takeBreak()) return;
    host.discardKeys();
    throw NormalEnd{};
}

}  // namespace taxameter
