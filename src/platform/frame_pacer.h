#pragma once
// When the window may present and how long a wait may sleep. Display frames
// are a fixed grid of the refresh interval on a tick counter; a loop of
// waits wakes at most once per frame whether or not anything was presented.
// Plain arithmetic on ticks, so tests can check it without a clock.
#include <cstdint>

namespace taxameter {

struct FramePacer {
    std::uint64_t ticksPerSecond = 1000000000;
    std::uint64_t frameTicks = 1000000000 / 60;  // ticks per display frame
    std::uint64_t lastPresent = 0;
    bool presentedOnce = false;
};

FramePacer framePacer(std::uint64_t ticksPerSecond, int refreshHz);

// True when presenting at `now` keeps to at most one present per display
// frame.
bool presentAllowed(const FramePacer& pacer, std::uint64_t now);
void notePresent(FramePacer& pacer, std::uint64_t now);

// The first frame boundary after `now`.
std::uint64_t nextFrameStart(const FramePacer& pacer, std::uint64_t now);

// Whole milliseconds from `now` to `until`, rounded up, at least 1.
int sleepMilliseconds(const FramePacer& pacer, std::uint64_t now, std::uint64_t until);

}  // namespace taxameter
