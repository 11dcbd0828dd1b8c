// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one place where host key events become our (character code, scan code)
// pairs. Characters arrive as text input; Enter, Escape, Backspace, Tab,
// Ctrl+letter and the extended keys arrive as key presses. Each host names
// its keys in the host-neutral KeyName first (sdl_key_names.cpp for the
// window, the page's script for the browser), so both hosts share the rules.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace taxameter {

// Modifier state of a key press, host-neutral.
struct KeyModifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool numLock = false;
};

// The keys that mean something as presses. The numbers are fixed: the
// browser host's script sends them as they stand.
enum class KeyName : std::int32_t {
    other = 0,
    enter = 1,
    escape = 2,
    backspace = 3,
    tab = 4,
    pause = 5,
    home = 6,
    up = 7,
    pageUp = 8,
    left = 9,
    right = 10,
    end = 11,
    down = 12,
    pageDown = 13,
    insert = 14,
    del = 15,
    numpadDecimal = 16,  // the number pad's decimal key, whatever it types
    f1 = 21,   // F1..F12 are 21..32
    f12 = 32,
    letterA = 41,  // the letter keys A..Z are 41..66, whatever the shift state
    letterZ = 66,
};

// What a key press means to us. deliverForText: the key is delivered here,
// and the text input that the press also brings is not.
enum class KeyAction { none, deliver, deliverForText, breakKey, toggleFullscreen };

struct MappedKey {
    KeyAction action = KeyAction::none;
    HostKey key;
};

MappedKey mapKeyPress(KeyName name, KeyModifiers modifiers);

// A text input event: its first character in code page 437, if it has one.
std::optional<HostKey> mapTextInput(std::string_view utf8);

}  // namespace taxameter
