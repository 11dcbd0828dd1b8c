// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The speaker's square wave as samples, sample-exact: player tick n ends at
// sample floor(n × rate × 2048 / 1193182), and a divisor d gives a wave of
// 1193182 / d Hz whose half periods follow the timer clock, not the sample
// grid rounded per half period.
#include <cstdint>
#include <vector>

namespace taxameter {

inline constexpr std::int16_t squareWaveAmplitude = 6000;

struct SquareWave {
    std::uint32_t sampleRate = 48000;
    std::uint16_t divisor = 0;  // of the wave now sounding; 0 while silent
    // Position in the wave, in units of 1 / (2 × sampleRate × 1193182) s.
    std::uint64_t phase = 0;
    bool lastHigh = false;
    // Sample-clock remainder of the ticks so far, in units of 1 / 1193182.
    std::uint64_t tickRemainder = 0;
};

// Appends the samples of one player tick with the speaker at `divisor`.
// Divisors up to 36 are silent: they are ultrasonic, and a sampled wave of
// them would fold back into the audible range.
void renderTick(SquareWave& wave, std::uint16_t divisor, std::vector<std::int16_t>& samples);

}  // namespace taxameter
