// SPDX-License-Identifier: GPL-2.0-or-later
// The square wave as samples: tick boundaries on the exact sample clock,
// half periods on the exact timer clock, silence for the inaudible pitch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/common/square_wave.h"

namespace taxameter {
namespace {

std::vector<std::int16_t> render(SquareWave& wave, std::uint16_t divisor, int ticks) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < ticks; ++i) renderTick(wave, divisor, samples);
    return samples;
}

// Lengths of the runs of equal samples, the first and last left out (they
// may be cut by the start and end).
std::set<std::size_t> innerRunLengths(const std::vector<std::int16_t>& samples) {
    std::vector<std::size_t> runs;
    std::size_t run = 1;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i] == samples[i - 1]) {
            ++run;
        } else {
            runs.push_back(run);
            run = 1;
        }
    }
    return std::set<std::size_t>(runs.begin() + 1, runs.end());
}

std::size_t edges(const std::vector<std::int16_t>& samples) {
    std::size_t count = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) count += samples[i] != samples[i - 1] ? 1 : 0;
    return count;
}

TEST(SquareWave, TicksEndOnTheExactSampleClock) {
    for (const std::uint32_t rate : {48000u, 44100u, 22050u}) {
        SquareWave wave;
        wave.sampleRate = rate;
        std::vector<std::int16_t> samples;
        for (std::uint64_t n = 1; n <= 5000; ++n) {
            renderTick(wave, n % 3 == 0 ? 36 : 1492, samples);
            ASSERT_EQ(samples.size(), n * rate * 2048 / 1193182) << rate << " Hz, tick " << n;
        }
    }
}

TEST(SquareWave, HalfPeriodsFollowTheTimerClock) {
    struct Case {
        std::uint16_t divisor;
        int ticks;
        std::set<std::size_t> runs;  // half periods in samples at 48000 Hz
        std::size_t edges;
    } const cases[] = {
        // 100.007 Hz for 10 s (5826 ticks): 2000 half periods of 239.98 samples.
        {11931, 5826, {239, 240}, 2000},
        // 200.03 Hz for 96 ticks (164.8 ms): 65.9 half periods of 119.98 samples.
        {5965, 96, {119, 120}, 65},
        // 799.7 Hz, the beep: half periods of 30.01 samples.
        {1492, 144, {30, 31}, 395},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisor);
        SquareWave wave;
        const auto samples = render(wave, c.divisor, c.ticks);
        EXPECT_EQ(samples.front(), squareWaveAmplitude);
        EXPECT_EQ(innerRunLengths(samples), c.runs);
        EXPECT_EQ(edges(samples), c.edges);
        for (const std::int16_t s : samples) ASSERT_EQ(std::abs(s), squareWaveAmplitude);
    }
}

TEST(SquareWave, TheInaudiblePitchIsSilence) {
    SquareWave wave;
    auto samples = render(wave, 1492, 10);
    const std::size_t sounding = samples.size();
    for (int i = 0; i < 10; ++i) renderTick(wave, 36, samples);
    for (std::size_t i = sounding; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0);
    EXPECT_EQ(samples.size(), 10u * 48000 * 2048 * 2 / 1193182);
}

TEST(SquareWave, AToneFollowingAnotherStartsWithAnEdge) {
    for (int firstTicks = 1; firstTicks < 40; ++firstTicks) {
        SquareWave wave;
        auto samples = render(wave, 11931, firstTicks);
        const std::size_t boundary = samples.size();
        for (int i = 0; i < 96; ++i) renderTick(wave, 5965, samples);
        ASSERT_NE(samples[boundary], samples[boundary - 1]) << firstTicks;
        // The second tone's half periods are whole from its first sample.
        const std::vector<std::int16_t> second(samples.begin() + static_cast<std::ptrdiff_t>(boundary), samples.end());
        std::size_t firstRun = 1;
        while (second[firstRun] == second[0]) ++firstRun;
        EXPECT_EQ(firstRun, 120u) << firstTicks;
    }
}

}  // namespace
}  // namespace taxameter
