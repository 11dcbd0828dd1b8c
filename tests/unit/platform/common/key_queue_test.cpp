// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/key_queue.h"

namespace taxameter::testing {
namespace {

// One host event: a press (name and modifiers) or a text input.
struct Event {
    // The default lets a case give a text alone; the name is then not looked at.
    KeyName name = KeyName::other;
    KeyModifiers modifiers{};
    const char* text = nullptr;  // a text input when set
};

// Takes the keys out in the order they were queued and leaves the queue's keys empty, so a test
// can call it once for what it queued.
std::vector<HostKey> queued(KeyQueue& queue) {
    std::vector<HostKey> keys;
    while (!queue.keys.empty()) keys.push_back(takeKey(queue));
    return keys;
}

// A press that is a key by itself brings its scan code, as Enter gives {13, 28}; a character that
// comes as text has scan 0. Hosts may send both for one stroke, so the queue has to see to it that
// the stroke counts once.
TEST(KeyQueue, PressesAndTextInputsBecomeTheKeysTheKeyboardWouldGive) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<HostKey> keys;
        bool breakPressed;
    };
    const KeyModifiers numLock{.numLock = true};
    // The decimal key's press queues the point with scan 83 and swallows the one text that follows
    // it. The second comma has no such press before it and is queued as typed. F2 is reached by
    // adding 1 to f1, which needs the function keys to stand in order in KeyName.
    const std::vector<Case> cases = {
        {"digits come as text", {{.text = "6"}, {.text = "9"}}, {{'6', 0}, {'9', 0}}, false},
        {"Enter and Escape are presses", {{KeyName::enter}, {KeyName::escape}}, {{13, 28}, {27, 1}}, false},
        {"a press that types nothing we know leaves its text to come",
         {{KeyName::other}, {.text = "+"}}, {{'+', 0}}, false},
        {"the keypad's decimal key types a point, its comma is dropped",
         {{KeyName::numpadDecimal, numLock}, {.text = ","}, {.text = ","}}, {{'.', 83}, {',', 0}}, false},
        {"F2 is an extended key", {{static_cast<KeyName>(static_cast<int>(KeyName::f1) + 1)}}, {{0, 60}}, false},
        {"Ctrl+Pause is the break key, not a key", {{KeyName::pause, {.ctrl = true}}}, {}, true},
        {"an umlaut in code page 437", {{.text = "ä"}}, {{0x84, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new queue for each case, since a press can leave something waiting for the next text.
        KeyQueue queue;
        for (const Event& event : c.events) {
            if (event.text != nullptr) {
                queueTextInput(queue, event.text);
            } else {
                queueKeyPress(queue, event.name, event.modifiers);
            }
        }
        const std::vector<HostKey> keys = queued(queue);
        ASSERT_EQ(keys.size(), c.keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i].character, c.keys[i].character) << i;
            EXPECT_EQ(keys[i].scan, c.keys[i].scan) << i;
        }
        EXPECT_EQ(takeBreak(queue), c.breakPressed);
        EXPECT_FALSE(takeBreak(queue)) << "the break key counts once per press";
    }
}

// With Alt held, Enter is handed back as an action for the caller to carry out, and nothing is
// queued that the program could read as 13.
TEST(KeyQueue, AltEnterIsTheHostsToggleAndNoKey) {
    KeyQueue queue;
    EXPECT_EQ(queueKeyPress(queue, KeyName::enter, {.alt = true}), KeyAction::toggleFullscreen);
    EXPECT_TRUE(queue.keys.empty());
}

// A held key's repeats are keys marked as repeats, the character its
// press brings included; the next fresh press is not.
TEST(KeyQueue, AHeldKeysRepeatsAreMarked) {
    KeyQueue queue;
    queueKeyPress(queue, KeyName::escape, {});
    queueKeyPress(queue, KeyName::escape, {}, true);
    // This press queues no key of its own, but its repeat mark is kept for the text that follows.
    // The fresh press further down clears the mark, so six events give four keys, the second and
    // third of them repeats.
    queueKeyPress(queue, KeyName::other, {}, true);
    queueTextInput(queue, "j");
    queueKeyPress(queue, KeyName::other, {});
    queueTextInput(queue, "j");
    const std::vector<HostKey> keys = queued(queue);
    ASSERT_EQ(keys.size(), 4U);
    EXPECT_FALSE(keys[0].repeat);
    EXPECT_TRUE(keys[1].repeat);
    EXPECT_EQ(keys[2].character, 'j');
    EXPECT_TRUE(keys[2].repeat);
    EXPECT_FALSE(keys[3].repeat);
}

// The break is kept apart from the queued keys, so throwing away typed-ahead input does not lose a
// request to stop.
TEST(KeyQueue, DiscardingEmptiesTheQueueButKeepsABreak) {
    KeyQueue queue;
    queueTextInput(queue, "1");
    queueKeyPress(queue, KeyName::pause, {.ctrl = true});
    discardKeys(queue);
    EXPECT_TRUE(queue.keys.empty());
    EXPECT_TRUE(takeBreak(queue));
}

}  // namespace
}  // namespace taxameter::testing
