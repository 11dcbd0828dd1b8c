#include "services/keyboard/break_key.h"

#include "services/errors/run_time_error.h"
#include "services/services.h"

namespace taxameter {

void checkQuit(Services& services) {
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
