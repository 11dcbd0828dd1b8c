/*
 * Turns SDL key presses and typed text into the character and scan code pairs of the keyboard
 * queue. Both entry points are stateless. mapKeyPress answers for keys that type no text and
 * returns the action none for the rest, whose characters come through mapTextInput instead. A key
 * answered by both would reach the queue twice, so a new case belongs in only one of them.
 */
#include "platform/key_mapping.h"

#include <SDL2/SDL_keycode.h>

#include "platform/cp437.h"

namespace taxameter {

namespace {

// PC scan codes of the extended keys.
constexpr std::uint8_t scanF1 = 59;   // F1..F10 are 59..68
// Not 69: F11 and F12 do not continue the run of F1 to F10, so they need cases of their own.
constexpr std::uint8_t scanF11 = 133;
constexpr std::uint8_t scanF12 = 134;
constexpr std::uint8_t scanHome = 71;
constexpr std::uint8_t scanUp = 72;
constexpr std::uint8_t scanPageUp = 73;
constexpr std::uint8_t scanLeft = 75;
constexpr std::uint8_t scanRight = 77;
constexpr std::uint8_t scanEnd = 79;
constexpr std::uint8_t scanDown = 80;
constexpr std::uint8_t scanPageDown = 81;
constexpr std::uint8_t scanInsert = 82;
constexpr std::uint8_t scanDelete = 83;

MappedKey deliver(std::uint8_t character, std::uint8_t scan) {
    return MappedKey{KeyAction::deliver, HostKey{character, scan}};
}

// Character 0 tells the reader of the queue to look at the scan code instead.
MappedKey extended(std::uint8_t scan) { return deliver(0, scan); }

}  // namespace

MappedKey mapKeyPress(std::int32_t sdlKeycode, KeyModifiers modifiers) {
    switch (sdlKeycode) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Tested before the delivery, so Alt+Enter never reaches the queue as a key.
            if (modifiers.alt) return MappedKey{KeyAction::toggleFullscreen, {}};
            return deliver(13, 28);
        case SDLK_ESCAPE:
            return deliver(27, 1);
        case SDLK_BACKSPACE:
            return deliver(8, 14);
        case SDLK_TAB:
            return deliver(9, 15);
        case SDLK_PAUSE:
            if (modifiers.ctrl && !modifiers.shift && !modifiers.alt) return MappedKey{KeyAction::breakKey, {}};
            return MappedKey{};
        case SDLK_F1: case SDLK_F2: case SDLK_F3: case SDLK_F4: case SDLK_F5:
        case SDLK_F6: case SDLK_F7: case SDLK_F8: case SDLK_F9: case SDLK_F10:
            // SDL numbers F1 to F10 consecutively, so the distance from F1 carries over: F5 gives
            // 59 + 4 = 63.
            return extended(static_cast<std::uint8_t>(scanF1 + (sdlKeycode - SDLK_F1)));
        case SDLK_F11:
            return extended(scanF11);
        case SDLK_F12:
            return extended(scanF12);
        case SDLK_HOME:
            return extended(scanHome);
        case SDLK_UP:
            return extended(scanUp);
        case SDLK_PAGEUP:
            return extended(scanPageUp);
        case SDLK_LEFT:
            return extended(scanLeft);
        case SDLK_RIGHT:
            return extended(scanRight);
        case SDLK_END:
            return extended(scanEnd);
        case SDLK_DOWN:
            return extended(scanDown);
        case SDLK_PAGEDOWN:
            return extended(scanPageDown);
        case SDLK_INSERT:
            return extended(scanInsert);
        case SDLK_DELETE:
            return extended(scanDelete);
        default:
            break;
    }
    // Ctrl+letter gives the codes 1 to 26; no text input comes for it.
    if (modifiers.ctrl && !modifiers.alt && sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
        // Ctrl+C gives 3, with or without Shift. The scan code stays 0, as for typed text.
        return deliver(static_cast<std::uint8_t>(sdlKeycode - SDLK_a + 1), 0);
    }
    // Everything else that types a character comes as text input.
    return MappedKey{};
}

std::optional<HostKey> mapTextInput(std::string_view utf8) {
    const auto character = firstUtf8Character(utf8);
    if (!character) return std::nullopt;
    const auto code = unicodeToCp437(*character);
    // Control codes below 32 are dropped here, as are characters that code page 437 lacks.
    if (!code || *code < 32) return std::nullopt;
    return HostKey{*code, 0};
}

}  // namespace taxameter
