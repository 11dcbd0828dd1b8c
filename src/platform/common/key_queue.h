// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The keyboard queue every host keeps, and the dispatch of a mapped key
// into it: the host reads its events, names them in KeyName and hands them
// here; what the services ask of the queue (keyWaiting, takeKey,
// discardKeys, takeBreak) is answered from here.
#include <deque>
#include <string_view>

#include "platform/common/key_mapping.h"
#include "platform/platform.h"

namespace taxameter {

struct KeyQueue {
    std::deque<HostKey> keys;
    bool breakPressed = false;
    // The text input that a key delivered as a press also brings is not a
    // key of its own: the keypad's decimal key types "," in a German layout
    // and is delivered as ".".
    bool dropNextText = false;
    // The text input that a press brings repeats with it.
    bool pressRepeated = false;
};

// A key press, mapped and queued; returns what it meant, so that the host
// can act on what only it can do (toggle full screen).
//   Enter            -> {13, 28} queued, KeyAction::deliver
//   Ctrl+Pause       -> nothing queued, the break flag set, KeyAction::breakKey
//   keypad "." (Num) -> {'.', 83} queued, the next text input dropped
// `repeat`: the press is the autorepeat of a held key; the key is queued
// marked so (HostKey::repeat).
KeyAction queueKeyPress(KeyQueue& queue, KeyName name, KeyModifiers modifiers, bool repeat = false);
// A text input: its first character in code page 437, if it has one,
// unless the press before it was delivered for it; a repeat if that press
// was one.
void queueTextInput(KeyQueue& queue, std::string_view utf8);

// Only when !queue.keys.empty().
HostKey takeKey(KeyQueue& queue);
void discardKeys(KeyQueue& queue);
// True once per press of the break key.
bool takeBreak(KeyQueue& queue);

}  // namespace taxameter
