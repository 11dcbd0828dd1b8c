// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The speaker as Web Audio: each player tick becomes its samples of the
// square wave, queued on the page. The player's ticks come from the host
// (catchUp), not from a thread, so the speaker reports no real time.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/sound_output.h"
#include "platform/common/square_wave.h"

namespace taxameter {

class WebSound final : public SoundOutput {
public:
    bool realTime() const override { return false; }
    void speakerOn() override;
    void playTick(std::uint16_t divisor) override;
    void speakerOff() override;
    void finish() override;

    // While the speaker is on, runs `tick` until the ticks played reach the
    // time since it went on plus a little lead, then hands the samples to
    // the page. `now` is in milliseconds of the page's monotonic clock.
    void catchUp(double now, const std::function<void()>& tick);
    // True while the speaker is on: its ticks are due on every frame.
    bool sounding() const { return on_; }

private:
    void flush();

    SquareWave wave_;
    std::vector<std::int16_t> samples_;
    bool on_ = false;
    double onSince_ = 0;
    std::uint64_t ticks_ = 0;
};

}  // namespace taxameter
