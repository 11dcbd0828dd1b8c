// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/buffer_turns.h"

namespace taxameter {

int nextMemory(const BufferTurns& turns) {
    // In turn after the one shown, so that each is written as rarely as the
    // others and holds a picture as recent as can be.
    for (int step = 1; step <= pictureMemories; ++step) {
        const int k = (turns.shown + step) % pictureMemories;
        if (k != turns.shown && turns.replacedAt[k] <= turns.handled) return k;
    }
    return -1;
}

void noteCommit(BufferTurns& turns, int memory) {
    ++turns.commits;
    if (turns.shown >= 0) turns.replacedAt[turns.shown] = turns.commits;
    turns.shown = memory;
}

bool answerWanted(const BufferTurns& turns) { return turns.askedAt == 0 && nextMemory(turns) < 0; }

void noteAsked(BufferTurns& turns) { turns.askedAt = turns.commits; }

void noteAnswered(BufferTurns& turns) {
    if (turns.askedAt > turns.handled) turns.handled = turns.askedAt;
    turns.askedAt = 0;
}

void startOver(BufferTurns& turns) {
    turns.shown = -1;
    for (std::uint64_t& at : turns.replacedAt) at = 0;
}

}  // namespace taxameter
