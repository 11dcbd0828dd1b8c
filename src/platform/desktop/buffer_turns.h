// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Which of a surface's picture memories a present may write into, when
// each present lets go of the buffer shown before it is replaced, so that
// the compositor never sends a release for it (a release would wake the
// program once more after every present). The memory of a buffer let go
// that way may be written again only once the compositor has handled the
// commit that replaced it on the surface; that is known only from an
// answer to a question asked after that commit (wl_display.sync). With
// four memories one question serves three presents: while metering, one
// answer every three seconds besides the clock's own wakes.
#include <cstdint>

namespace taxameter {

inline constexpr int pictureMemories = 4;

struct BufferTurns {
    int shown = -1;  // the memory the surface was last given, -1 for none
    // The commit that took each memory off the surface, 0 for never shown.
    std::uint64_t replacedAt[pictureMemories]{};
    std::uint64_t commits = 0;  // the commits made, numbered from 1
    std::uint64_t handled = 0;  // the last commit the compositor is known to have handled
    std::uint64_t askedAt = 0;  // the last commit before the question open, 0 when none is
};

// The memory the next present writes into: not shown, and free of the
// compositor; -1 when none is until an answer comes.
int nextMemory(const BufferTurns& turns);

// A commit gives the surface `memory` in place of the one shown.
void noteCommit(BufferTurns& turns, int memory);

// Whether to ask now: no memory is free and no question is open.
bool answerWanted(const BufferTurns& turns);
void noteAsked(BufferTurns& turns);
void noteAnswered(BufferTurns& turns);

// New memories (a new size): none shown, all free. The commits' numbers
// and an open question carry on.
void startOver(BufferTurns& turns);

}  // namespace taxameter
