// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The services that can fail, as the meter calls them: each takes a Site
// first (made from the Meter at the call), so a failure is reported at the
// meter's line. The arithmetic stores and the division also raise a recorded
// fault at once: in the meter each of them ends its statement.
#include <optional>
#include <string_view>

#include "meter/meter_state.h"
#include "meter/site.h"
#include "services/draw/draw.h"
#include "services/format/checked_arithmetic.h"
#include "services/format/format.h"
#include "services/keyboard/keyboard.h"
#include "services/screen/screen.h"
#include "services/tone/tone.h"

namespace taxameter {

inline void selectScreenMode(Site at, int mode) { selectScreenMode(at.services, mode); }
inline void moveCursor(Site at, int row, int column) { moveCursor(at.services.screen, row, column); }
inline void printText(Site at, std::string_view text) { printText(at.services, text); }

inline void runDrawCommands(Site at, std::string_view commands) {
    runDrawCommands(at.services.screen, at.services.draw, commands);
}
inline void drawLine(Site at, float x1, float y1, float x2, float y2, std::optional<int> colour) {
    drawLine(at.services.screen, x1, y1, x2, y2, colour);
}
inline void drawFilledBox(Site at, float x1, float y1, float x2, float y2, std::optional<int> colour) {
    drawFilledBox(at.services.screen, x1, y1, x2, y2, colour);
}

inline Text pollKey(Site at, Repeats repeats = Repeats::count) { return pollKey(at.services, repeats); }
inline bool keyAvailable(Site at) { return keyAvailable(at.services); }
inline Text readKeys(Site at, int count, Repeats repeats = Repeats::count) {
    return readKeys(at.services, count, repeats);
}
inline Extended enterNumber(Site at, std::string_view prompt, bool questionMark) {
    return enterNumber(at.services, prompt, questionMark, false);
}
inline Text timeOfDayText(Site at) { return timeOfDayText(at.services); }

inline void playTone(Site at, int frequency, float duration) { playTone(at.services.tones, frequency, duration); }

inline Text numberToText(Site /*at*/, Extended value, int significantDigits) {
    return numberToText(value, significantDigits);
}

inline float storeSingle(Site at, Extended value) {
    const float stored = storeSingle(at.services.errors, value);
    checkPendingError(at.services.errors);
    return stored;
}
inline double storeDouble(Site at, Extended value) {
    const double stored = storeDouble(at.services.errors, value);
    checkPendingError(at.services.errors);
    return stored;
}
inline Extended checkedDivide(Site at, Extended dividend, Extended divisor) {
    const Extended quotient = checkedDivide(at.services.errors, dividend, divisor);
    checkPendingError(at.services.errors);
    return quotient;
}

}  // namespace taxameter
