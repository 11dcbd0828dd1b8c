// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Keyboard and clock.
//
// Key texts: empty (no key), one character (an ordinary key), or the
// character 0 followed by the scan code (an extended key: F2 -> "\0\x3c").
#include <optional>
#include <string_view>

#include "platform/platform.h"
#include "services/extended/extended.h"
#include "services/screen/console.h"
#include "services/text/text.h"

namespace taxameter {

namespace scanCode {
inline constexpr std::uint8_t f1 = 59;
inline constexpr std::uint8_t f2 = 60;
inline constexpr std::uint8_t leftArrow = 75;
}  // namespace scanCode

namespace keyCode {
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t escape = 27;
}  // namespace keyCode

// Never waits for a key (it may sleep until the next display frame): "" when
// none is waiting, else the oldest key, after the break check.
Text pollKey(Console console);

// Whether a key is waiting; takes nothing and makes no break check.
bool keyAvailable(Console console);

// Waits for `count` keys and gives their character codes (0 for an extended
// key, whose scan code is dropped). A negative count is error 5.
Text readKeys(Console console, int count);

// The prompted number entry: prompt (if any) and "? " (if questionMark),
// then an edited line ended by Enter, then a line end unless stayOnLine.
// "69.50" -> 69.5, "69,50" -> 69, "  12" -> 12, "abc" -> 0, "" -> 0.
Extended enterNumber(Console console, std::optional<std::string_view> prompt, bool questionMark,
                        bool stayOnLine);

// HH:MM:SS of the local clock, to the nearest second: 10:15:42.49 ->
// "10:15:42", 10:15:42.50 -> "10:15:43", 23:59:59.70 -> "00:00:00".
Text timeOfDayText(Console console);
Text timeText(const ClockReading& reading);

}  // namespace taxameter
