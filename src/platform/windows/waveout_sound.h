// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The speaker through waveOut: the square wave at 48000 Hz, 16-bit mono,
// in blocks of 5 ms, 40 ms of silence ahead of the first tone so that the
// player thread's wake-up jitter never leaves a gap. Small blocks: the
// mixer takes what has arrived at each of its periods (10 ms under Wine),
// and a period that finds nothing plays silence. No device: silence.
#include <cstdint>
#include <vector>

#include "platform/common/square_wave.h"
#include "platform/sound_output.h"

namespace taxameter {

class WaveOutSound final : public SoundOutput {
public:
    WaveOutSound() = default;
    ~WaveOutSound() override;
    WaveOutSound(const WaveOutSound&) = delete;
    WaveOutSound& operator=(const WaveOutSound&) = delete;

    bool realTime() const override { return true; }
    void speakerOn() override;
    void playTick(std::uint16_t divisor) override;
    void speakerOff() override {}
    void finish() override;

private:
    struct Block;
    bool open();
    void close();
    void reclaim();
    void submit();
    std::uint32_t queuedSamples();

    void* device_ = nullptr;  // HWAVEOUT
    bool failed_ = false;
    SquareWave wave_;
    std::vector<std::int16_t> pending_;
    std::vector<Block*> blocks_;  // submitted, oldest first
};

}  // namespace taxameter
