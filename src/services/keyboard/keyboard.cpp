#include "services/keyboard/keyboard.h"

#include "services/errors/run_time_error.h"
#include "services/keyboard/break_key.h"
#include "services/keyboard/key_wait.h"
#include "services/services.h"

namespace taxameter {

namespace {

Text keyText(HostKey key) {
    if (key.character != 0) return Text(1, static_cast<char>(key.character));
    return Text{'\0', static_cast<char>(key.scan)};
}

}  // namespace

HostKey waitForKey(Services& services) {
    for (;;) {
        checkBreak(services);
        services.host.pump(frameOf(services.screen));
        checkBreak(services);
        if (services.host.keyWaiting()) return services.host.takeKey();
        services.host.waitForEvent(frameOf(services.screen));
    }
}

Text pollKey(Services& services) {
    services.host.pump(frameOf(services.screen));
    checkQuit(services);
    if (!services.host.keyWaiting()) {
        // Nothing to read: give the host the rest of this display frame, so
        // that a loop of polls does not burn a core.
        services.host.waitForEvent(frameOf(services.screen));
        checkQuit(services);
        if (!services.host.keyWaiting()) return Text();
    }
    checkBreak(services);
    return keyText(services.host.takeKey());
}

bool keyAvailable(Services& services) {
    services.host.pump(frameOf(services.screen));
    checkQuit(services);
    if (services.host.keyWaiting()) return true;
    services.host.waitForEvent(frameOf(services.screen));
    checkQuit(services);
    return services.host.keyWaiting();
}

Text readKeys(Services& services, int count) {
    if (count < 0) raiseError(errorNumber::illegalCall);
    Text keys;
    for (int i = 0; i < count; ++i) keys.push_back(static_cast<char>(waitForKey(services).character));
    return keys;
}

Text timeText(const ClockReading& reading) {
    int seconds = reading.hours * 3600 + reading.minutes * 60 + reading.seconds;
    if (reading.hundredths >= 50) ++seconds;
    seconds %= 24 * 3600;
    const int parts[3] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
    Text text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) text.push_back(':');
        text.push_back(static_cast<char>('0' + parts[i] / 10));
        text.push_back(static_cast<char>('0' + parts[i] % 10));
    }
    return text;
}

Text timeOfDayText(Services& services) { return timeText(services.host.timeOfDay()); }

}  // namespace taxameter
