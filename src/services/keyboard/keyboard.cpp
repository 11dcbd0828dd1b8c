// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/keyboard/keyboard.h"

#include "services/errors/run_time_error.h"
#include "services/break_key/break_key.h"
#include "services/keyboard/key_wait.h"

namespace taxameter {

namespace {

// Reads keys from the host's queue and writes the clock as text. Each wait or poll first pumps the
// host with the current frame, then looks for a request to end, and only then for a key. Waiting
// reads go through waitForKey, which readKeys repeats until it has enough; ending the program is
// an exception from the check, so no caller gets a key then.
Text keyText(HostKey key) {
    if (key.character != 0) return Text(1, static_cast<char>(key.character));
    return Text{'\0', static_cast<char>(key.scan)};
}

}  // namespace

HostKey waitForKey(Console console) {
    for (;;) {
        checkBreak(console);
        console.host.pump(frameOf(console.screen));
        // The check before the pump acts on a break already pending, this one on a break the pump
        // brought in, so a break wins over a waiting key.
        checkBreak(console);
        if (console.host.keyWaiting()) return console.host.takeKey();
        console.host.waitForEvent(frameOf(console.screen));
    }
}

Text pollKey(Console console, Repeats repeats) {
    console.host.pump(frameOf(console.screen));
    checkQuit(console);
    if (!console.host.keyWaiting()) {
        // Nothing to read: give the host the rest of this display frame, so
        // that a loop of polls does not burn a core.
        console.host.waitForEvent(frameOf(console.screen));
        // A request to quit may have arrived during the sleep.
        checkQuit(console);
        if (!console.host.keyWaiting()) return Text();
    }
    // A poll without a key returns before this check, so a pending break is left for a later call.
    checkBreak(console);
    const HostKey key = console.host.takeKey();
    if (key.repeat && repeats == Repeats::skip) return Text();
    return keyText(key);
}

bool keyAvailable(Console console) {
    console.host.pump(frameOf(console.screen));
    checkQuit(console);
    if (console.host.keyWaiting()) return true;
    console.host.waitForEvent(frameOf(console.screen));
    checkQuit(console);
    return console.host.keyWaiting();
}

Text readKeys(Console console, int count, Repeats repeats) {
    if (count < 0) raiseError(errorNumber::illegalCall);
    Text keys;
    while (keys.size() < static_cast<std::size_t>(count)) {
        const HostKey key = waitForKey(console);
        if (key.repeat && repeats == Repeats::skip) continue;
        // An extended key adds its character 0 and so counts as one key towards count.
        keys.push_back(static_cast<char>(key.character));
    }
    return keys;
}

Text timeText(const ClockReading& reading) {
    int seconds = reading.hours * 3600 + reading.minutes * 60 + reading.seconds;
    // Rounding on the total carries through minutes and hours: 9:59:59.50 is 35999 + 1 = 36000
    // seconds, "10:00:00". The remainder below turns 86400 into midnight.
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

Text timeOfDayText(Console console) { return timeText(console.host.timeOfDay()); }

}  // namespace taxameter
