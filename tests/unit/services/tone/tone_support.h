// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The tone service on a recording speaker, ticked by the test.
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/headless/recording_sound.h"
#include "services/tone/tone.h"

namespace taxameter::testing {

struct VirtualTones {
    RecordingSound speaker;
    ToneState tones{speaker};

    bool running() {
        std::lock_guard held(tones.lock);
        return tones.running;
    }
    void tick(int n) {
        for (int i = 0; i < n; ++i) tonePlayerTick(tones);
    }
    // Ticks until the player has gone idle by itself.
    void tickUntilIdle() {
        for (int guard = 0; guard < 1'000'000 && running(); ++guard) tonePlayerTick(tones);
    }
};

using Events = std::vector<SpeakerEvent>;

}  // namespace taxameter::testing
