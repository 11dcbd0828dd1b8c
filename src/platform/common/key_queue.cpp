// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/key_queue.h"

#include <utility>

namespace taxameter {

// A press is mapped and marked as a repeat or not, then its key joins the queue or the break flag
// is raised. Each press also overwrites two notes that the following text input consumes, so
// events must come in the order the host received them.
KeyAction queueKeyPress(KeyQueue& queue, KeyName name, KeyModifiers modifiers, bool repeat) {
    MappedKey mapped = mapKeyPress(name, modifiers);
    mapped.key.repeat = repeat;
    queue.dropNextText = mapped.action == KeyAction::deliverForText;
    queue.pressRepeated = repeat;
    switch (mapped.action) {
        case KeyAction::deliver:
        case KeyAction::deliverForText:
            queue.keys.push_back(mapped.key);
            break;
        case KeyAction::breakKey:
            queue.breakPressed = true;
            break;
        case KeyAction::toggleFullscreen:
        case KeyAction::none:
            break;
    }
    return mapped.action;
}

void queueTextInput(KeyQueue& queue, std::string_view utf8) {
    // Both notes are used up even when the text is dropped or maps to no key, so a second text
    // input without a press between counts as fresh.
    const bool repeat = std::exchange(queue.pressRepeated, false);
    if (std::exchange(queue.dropNextText, false)) return;
    if (auto key = mapTextInput(utf8)) {
        key->repeat = repeat;
        queue.keys.push_back(*key);
    }
}

HostKey takeKey(KeyQueue& queue) {
    const HostKey key = queue.keys.front();
    queue.keys.pop_front();
    return key;
}

void discardKeys(KeyQueue& queue) { queue.keys.clear(); }

bool takeBreak(KeyQueue& queue) { return std::exchange(queue.breakPressed, false); }

}  // namespace taxameter
