// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The player's side of the tone service, shared by the queue operations.
// Every function here expects `tones.lock` to be held by the caller.
#include <mutex>

#include "services/tone/tone.h"

namespace taxameter {

// Starts an idle player with the speaker on at the inaudible pitch. When the
// player's thread cannot be started, the tones stay silent for the run.
void startPlayer(ToneState& tones);
// Switches the speaker off, stops the player and drops waiting tones.
void stopPlayer(ToneState& tones);
// One player tick.
void playerTick(ToneState& tones);

// Waits until `done()` holds. On a real speaker the player's thread makes
// the progress; on a recording the waiting caller runs the ticks itself.
// Every wait is for something a running player brings about, and holds at
// once for a stopped one.
template <typename Done>
void waitForPlayer(ToneState& tones, std::unique_lock<std::mutex>& held, Done done) {
    while (!done()) {
        if (tones.realTime) {
            tones.changed.wait(held);
        } else {
            playerTick(tones);
        }
    }
}

}  // namespace taxameter
