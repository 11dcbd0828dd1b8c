#include "services/keyboard/break_key.h"

#include <string>

#include "services/errors/run_time_error.h"
#include "services/services.h"

namespace taxameter {

void checkQuit(Services& services) {
    // A display lost under the graphics screen ends the run as a display
    // that cannot be opened does. (Once the screen is back in text mode,
    // the error report included, the window no longer matters.)
    if (services.screen.mode == ScreenMode::graphics640x480) {
        if (const std::string lost = services.host.displayLost(); !lost.empty()) {
            services.host.writeTerminal("taxameter: " + lost + "\n");
            raiseError(errorNumber::illegalCall);
        }
    }
    if (services.host.quitRequested()) throw NormalEnd{};
}

void checkBreak(Services& services) {
    checkQuit(services);
    if (services.host.takeBreak()) services.keyboard.breakRequested = true;
    if (!services.keyboard.breakRequested) return;
    services.keyboard.breakRequested = false;
    services.host.discardKeys();
    throw NormalEnd{};
}

}  // namespace taxameter
