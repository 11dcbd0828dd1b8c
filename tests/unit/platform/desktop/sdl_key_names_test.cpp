// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <vector>

#include "platform/common/key_mapping.h"
#include "platform/desktop/sdl_key_names.h"

namespace taxameter::testing {
namespace {

TEST(KeyMapping, TheNumberPadsDecimalKeyTypesAPointInEveryLayout) {
    struct Case {
        const char* name;
        SDL_Keycode key;
        KeyModifiers modifiers;
        KeyAction action;
        std::uint8_t character;
    };
    // The key's code is the same in every layout; what it types (a comma
    // in the German layout) comes as text input, which is dropped.
    const std::vector<Case> cases = {
        {"NumLock on", SDLK_KP_PERIOD, {.numLock = true}, KeyAction::deliverForText, '.'},
        {"keypad comma", SDLK_KP_COMMA, {.numLock = true}, KeyAction::deliverForText, '.'},
        {"keypad decimal", SDLK_KP_DECIMAL, {.numLock = true}, KeyAction::deliverForText, '.'},
        {"NumLock off: no character", SDLK_KP_PERIOD, {}, KeyAction::none, 0},
        {"the main keys' comma comes as text", SDLK_COMMA, {.numLock = true}, KeyAction::none, 0},
        {"the main keys' point comes as text", SDLK_PERIOD, {}, KeyAction::none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MappedKey mapped = mapKeyPress(keyNameOfSdl(c.key), c.modifiers);
        EXPECT_EQ(mapped.action, c.action);
        EXPECT_EQ(mapped.key.character, c.character);
    }
    EXPECT_EQ(mapTextInput(",")->character, ',');
}

}  // namespace
}  // namespace taxameter::testing
