#pragma once
// The one place where host key events become our (character code, scan code)
// pairs. Characters arrive as text input; Enter, Escape, Backspace, Tab,
// Ctrl+letter and the extended keys arrive as key presses.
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
};

// What a key press means to us.
enum class KeyAction { none, deliver, breakKey, toggleFullscreen };

struct MappedKey {
    KeyAction action = KeyAction::none;
    HostKey key;
};

// `sdlKeycode` is an SDL_Keycode; the caller passes it as an integer so
// that this header stays free of SDL.
MappedKey mapKeyPress(std::int32_t sdlKeycode, KeyModifiers modifiers);

// A text input event: its first character in code page 437, if it has one.
std::optional<HostKey> mapTextInput(std::string_view utf8);

}  // namespace taxameter
