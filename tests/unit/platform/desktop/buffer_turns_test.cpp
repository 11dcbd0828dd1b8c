// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/buffer_turns.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

namespace taxameter {
namespace {

// A present as the window makes it: the memory written, -1 when it had to
// wait; and whether it asked the compositor a question.
struct Present {
    int memory;
    bool asked;
};
Present present(BufferTurns& turns) {
    const int memory = nextMemory(turns);
    if (memory >= 0) noteCommit(turns, memory);
    const bool asked = answerWanted(turns);
    if (asked) noteAsked(turns);
    return {memory, asked};
}

TEST(BufferTurns, APromptCompositorIsAskedOnceInThreePresents) {
    BufferTurns turns;
    const Present expected[] = {{0, false}, {1, false}, {2, false}, {3, true}, {0, false},
                                {1, false}, {2, true},  {3, false}, {0, false}, {1, true}};
    for (const Present& e : expected) {
        const Present p = present(turns);
        EXPECT_EQ(p.memory, e.memory);
        EXPECT_EQ(p.asked, e.asked) << "present into memory " << p.memory;
        if (p.asked) noteAnswered(turns);
    }
}

TEST(BufferTurns, WithoutAnAnswerPresentsWaitAndAskOnlyOnce) {
    BufferTurns turns;
    for (int k = 0; k < pictureMemories; ++k) EXPECT_EQ(present(turns).memory, k);
    EXPECT_EQ(present(turns).memory, -1);
    EXPECT_FALSE(present(turns).asked);  // the question of the last present is still open
    noteAnswered(turns);
    EXPECT_EQ(nextMemory(turns), 0);
}

TEST(BufferTurns, AnAnswerFreesOnlyWhatWasReplacedBeforeTheQuestion) {
    BufferTurns turns;
    for (int k = 0; k < pictureMemories; ++k) present(turns);  // asks after the fourth
    startOver(turns);                                             // a new size: new memories, all free
    for (int k = 0; k < pictureMemories; ++k) EXPECT_EQ(present(turns).memory, k);
    noteAnswered(turns);  // answers the question from before the new size
    EXPECT_EQ(nextMemory(turns), -1);
    EXPECT_TRUE(answerWanted(turns));
}

// Against a compositor that handles the requests in order, late and at
// random, and a window whose size changes now and then: a memory is never
// written while the compositor shows it or a commit on the way still gives
// it to the surface, and once the compositor has caught up a present never
// waits for good.
TEST(BufferTurns, NeverWritesWhatTheCompositorMayShow) {
    struct Memory {
        int size;
        int index;
        bool operator==(const Memory&) const = default;
    };
    struct Request {
        bool commit;  // else a question
        Memory memory;
    };
    std::mt19937 random(27);
    BufferTurns turns;
    int size = 0;
    std::deque<Request> onTheWay;
    int answersOnTheWay = 0;
    Memory showing{-1, -1};
    const auto present = [&] {
        const int memory = nextMemory(turns);
        if (memory >= 0) {
            const Memory written{size, memory};
            EXPECT_FALSE(showing == written);
            for (const Request& r : onTheWay) EXPECT_FALSE(r.commit && r.memory == written);
            noteCommit(turns, memory);
            onTheWay.push_back({true, written});
        }
        if (answerWanted(turns)) {
            noteAsked(turns);
            onTheWay.push_back({false, {}});
        }
        return memory >= 0;
    };
    const auto handle = [&] {
        const Request r = onTheWay.front();
        onTheWay.pop_front();
        if (r.commit) showing = r.memory;
        else ++answersOnTheWay;
    };
    for (int step = 0; step < 20000; ++step) {
        const unsigned roll = random() % 100;
        if (roll < 45) {
            present();
        } else if (roll < 85) {
            if (!onTheWay.empty()) handle();
        } else if (roll < 99) {
            if (answersOnTheWay > 0) {
                --answersOnTheWay;
                noteAnswered(turns);
            }
        } else {
            ++size;
            startOver(turns);
        }
        if (HasFailure()) return;
    }
    while (!onTheWay.empty()) handle();
    for (; answersOnTheWay > 0; --answersOnTheWay) noteAnswered(turns);
    if (!present()) {
        ASSERT_EQ(onTheWay.size(), 1u);  // the question asked
        handle();
        noteAnswered(turns);
        EXPECT_TRUE(present());
    }
}

}  // namespace
}  // namespace taxameter
