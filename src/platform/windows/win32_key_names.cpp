// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/win32_key_names.h"

#include <windows.h>

namespace taxameter {

// Maps a virtual-key code to a KeyName, first through a switch for the keys without a common
// order, then by offset for the two consecutive runs, F1 to F12 and A to Z. Any code left over,
// such as a digit's, becomes KeyName::other.
KeyName keyNameOfVirtualKey(unsigned virtualKey) {
    switch (virtualKey) {
        case VK_RETURN:
            return KeyName::enter;
        case VK_ESCAPE:
            return KeyName::escape;
        case VK_BACK:
            return KeyName::backspace;
        case VK_TAB:
            return KeyName::tab;
        case VK_PAUSE:
        case VK_CANCEL:
            return KeyName::pause;
        case VK_HOME:
            return KeyName::home;
        case VK_UP:
            return KeyName::up;
        case VK_PRIOR:
            return KeyName::pageUp;
        case VK_LEFT:
            return KeyName::left;
        case VK_RIGHT:
            return KeyName::right;
        case VK_END:
            return KeyName::end;
        case VK_DOWN:
            return KeyName::down;
        case VK_NEXT:
            return KeyName::pageDown;
        case VK_INSERT:
            return KeyName::insert;
        case VK_DELETE:
            return KeyName::del;
        case VK_DECIMAL:
        case VK_SEPARATOR:
            return KeyName::numpadDecimal;
        default:
            break;
    }
    // Relies on KeyName listing f1 to f12 in a row as Windows does: VK_F3 lies 2 past VK_F1 and
    // gives f1 + 2.
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
        return static_cast<KeyName>(static_cast<std::int32_t>(KeyName::f1) + static_cast<std::int32_t>(virtualKey - VK_F1));
    }
    // Letter keys carry the code of their capital whether or not Shift is held; 'C' gives letterA
    // + 2.
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return static_cast<KeyName>(static_cast<std::int32_t>(KeyName::letterA) + static_cast<std::int32_t>(virtualKey - 'A'));
    }
    return KeyName::other;
}

}  // namespace taxameter
