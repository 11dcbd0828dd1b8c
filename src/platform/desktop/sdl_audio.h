// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The speaker on SDL audio: 48000 Hz, signed 16-bit mono, the player's
// ticks rendered into a queue that the device plays. The device is opened
// with the first tone; without one the program stays silent.
#include <cstdint>
#include <vector>

#include "platform/sound_output.h"
#include "platform/common/square_wave.h"

namespace taxameter {

class SdlAudio final : public SoundOutput {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool realTime() const override { return true; }
    void speakerOn() override;
    void playTick(std::uint16_t divisor) override;
    void speakerOff() override {}
    void finish() override;

private:
    bool open();
    void close();

    std::uint32_t device_ = 0;
    bool failed_ = false;         // no device: silence for the rest of the run
    std::uint32_t leadSamples_ = 0;  // queued ahead when a stream starts
    std::uint32_t bufferMilliseconds_ = 0;
    SquareWave wave_;
    std::vector<std::int16_t> samples_;
};

}  // namespace taxameter
