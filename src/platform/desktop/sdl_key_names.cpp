// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/sdl_key_names.h"

#include <SDL2/SDL_keycode.h>

namespace taxameter {

// Turns an SDL key code into the program's KeyName, keeping no state. Named keys go through the
// switch, letters through a range test after it, and a code that matches neither becomes
// KeyName::other.
KeyName keyNameOfSdl(std::int32_t sdlKeycode) {
    switch (sdlKeycode) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyName::enter;
        case SDLK_ESCAPE:
            return KeyName::escape;
        case SDLK_BACKSPACE:
            return KeyName::backspace;
        case SDLK_TAB:
            return KeyName::tab;
        case SDLK_PAUSE:
            return KeyName::pause;
        case SDLK_F1: case SDLK_F2: case SDLK_F3: case SDLK_F4: case SDLK_F5: case SDLK_F6:
        case SDLK_F7: case SDLK_F8: case SDLK_F9: case SDLK_F10: case SDLK_F11: case SDLK_F12:
            // The distance from F1 carries over: SDLK_F3 is 2 past SDLK_F1 and gives f1 + 2.
            // KeyName must therefore keep its twelve function keys consecutive and in order.
            return static_cast<KeyName>(static_cast<std::int32_t>(KeyName::f1) + (sdlKeycode - SDLK_F1));
        case SDLK_HOME:
            return KeyName::home;
        case SDLK_UP:
            return KeyName::up;
        case SDLK_PAGEUP:
            return KeyName::pageUp;
        case SDLK_LEFT:
            return KeyName::left;
        case SDLK_RIGHT:
            return KeyName::right;
        case SDLK_END:
            return KeyName::end;
        case SDLK_DOWN:
            return KeyName::down;
        case SDLK_PAGEDOWN:
            return KeyName::pageDown;
        case SDLK_INSERT:
            return KeyName::insert;
        case SDLK_DELETE:
            return KeyName::del;
        case SDLK_KP_PERIOD:
        case SDLK_KP_COMMA:
        case SDLK_KP_DECIMAL:
            return KeyName::numpadDecimal;
        default:
            break;
    }
    // SDL's letter codes are the lower-case ASCII values, so SDLK_c (99) less SDLK_a (97) gives
    // letterA + 2; KeyName needs its 26 letters in unbroken order.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
        return static_cast<KeyName>(static_cast<std::int32_t>(KeyName::letterA) + (sdlKeycode - SDLK_a));
    }
    return KeyName::other;
}

}  // namespace taxameter
