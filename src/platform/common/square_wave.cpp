// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/square_wave.h"

namespace taxameter {

namespace {

constexpr std::uint64_t timerClockHz = 1193182;
constexpr std::uint64_t timerClocksPerTick = 2048;
constexpr std::uint16_t highestSilentDivisor = 36;

}  // namespace

void renderTick(SquareWave& wave, std::uint16_t divisor, std::vector<std::int16_t>& samples) {
    wave.tickRemainder += wave.sampleRate * timerClocksPerTick;
    const std::uint64_t count = wave.tickRemainder / timerClockHz;
    wave.tickRemainder %= timerClockHz;

    if (divisor <= highestSilentDivisor) {
        wave.divisor = 0;
        wave.lastHigh = false;
        samples.insert(samples.end(), count, 0);
        return;
    }
    // In phase units one sample is 2 × 1193182 and a half period is
    // divisor × rate, so odd divisors need no rounding.
    const std::uint64_t halfPeriod = std::uint64_t{divisor} * wave.sampleRate;
    if (divisor != wave.divisor) {
        // A new tone starts with an edge, so that two tones back to back
        // never run their half periods together.
        wave.divisor = divisor;
        wave.phase = wave.lastHigh ? halfPeriod : 0;
    }
    const std::uint64_t step = 2 * timerClockHz;
    for (std::uint64_t i = 0; i < count; ++i) {
        wave.lastHigh = wave.phase < halfPeriod;
        samples.push_back(wave.lastHigh ? squareWaveAmplitude : static_cast<std::int16_t>(-squareWaveAmplitude));
        wave.phase = (wave.phase + step) % (2 * halfPeriod);
    }
}

}  // namespace taxameter
