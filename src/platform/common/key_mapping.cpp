// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/key_mapping.h"

#include "platform/common/cp437.h"

namespace taxameter {

namespace {

// PC scan codes of the extended keys.
constexpr std::uint8_t scanF1 = 59;   // F1..F10 are 59..68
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
constexpr std::uint8_t scanDelete = 83;  // also the number pad's decimal key

MappedKey deliver(std::uint8_t character, std::uint8_t scan) {
    return MappedKey{KeyAction::deliver, HostKey{character, scan}};
}

MappedKey extended(std::uint8_t scan) { return deliver(0, scan); }

}  // namespace

MappedKey mapKeyPress(KeyName name, KeyModifiers modifiers) {
    const auto number = static_cast<std::int32_t>(name);
    switch (name) {
        case KeyName::enter:
            if (modifiers.alt) return MappedKey{KeyAction::toggleFullscreen, {}};
            return deliver(13, 28);
        case KeyName::escape:
            return deliver(27, 1);
        case KeyName::backspace:
            return deliver(8, 14);
        case KeyName::tab:
            return deliver(9, 15);
        case KeyName::pause:
            if (modifiers.ctrl && !modifiers.shift && !modifiers.alt) return MappedKey{KeyAction::breakKey, {}};
            return MappedKey{};
        case KeyName::home:
            return extended(scanHome);
        case KeyName::up:
            return extended(scanUp);
        case KeyName::pageUp:
            return extended(scanPageUp);
        case KeyName::left:
            return extended(scanLeft);
        case KeyName::right:
            return extended(scanRight);
        case KeyName::end:
            return extended(scanEnd);
        case KeyName::down:
            return extended(scanDown);
        case KeyName::pageDown:
            return extended(scanPageDown);
        case KeyName::insert:
            return extended(scanInsert);
        case KeyName::del:
            return extended(scanDelete);
        case KeyName::numpadDecimal:
            // The number pad's decimal key types the decimal point of the
            // numbers the meter reads, whatever the layout puts on it (a
            // comma in the German one, which would end the number).
            if (modifiers.numLock) return MappedKey{KeyAction::deliverForText, HostKey{'.', scanDelete}};
            return MappedKey{};
        default:
            break;
    }
    const auto f1 = static_cast<std::int32_t>(KeyName::f1);
    if (number >= f1 && number < f1 + 10) return extended(static_cast<std::uint8_t>(scanF1 + (number - f1)));
    if (number == f1 + 10) return extended(scanF11);
    if (number == f1 + 11) return extended(scanF12);
    // Ctrl+letter gives the codes 1 to 26; no text input comes for it.
    const auto letterA = static_cast<std::int32_t>(KeyName::letterA);
    if (modifiers.ctrl && !modifiers.alt && number >= letterA && number <= static_cast<std::int32_t>(KeyName::letterZ)) {
        return deliver(static_cast<std::uint8_t>(number - letterA + 1), 0);
    }
    // Everything else that types a character comes as text input.
    return MappedKey{};
}

std::optional<HostKey> mapTextInput(std::string_view utf8) {
    const auto character = firstUtf8Character(utf8);
    if (!character) return std::nullopt;
    const auto code = unicodeToCp437(*character);
    if (!code || *code < 32) return std::nullopt;
    return HostKey{*code, 0};
}

}  // namespace taxameter
