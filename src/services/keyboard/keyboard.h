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

// Which keys a read counts. A key held down repeats; where a key is an
// answer that ends a screen (the results, the options, the printer
// question), a repeat of the key that ended the screen before must not
// answer it too, so there only fresh presses count: a repeat is taken and
// dropped.
enum class Repeats { count, skip };

// Never waits for a key (it may sleep until the next display frame): "" when
// none is waiting, else the oldest key, after the break check. With
// Repeats::skip a repeat is taken and "" returned.
Text pollKey(Console console, Repeats repeats = Repeats::count);

// Whether a key is waiting; takes nothing and makes no break check.
bool keyAvailable(Console console);

// Waits for `count` keys and gives their character codes (0 for an extended
// key, whose scan code is dropped). A negative count is error 5.
Text readKeys(Console console, int count, Repeats repeats = Repeats::count);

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
