// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// When the window may present and how long a wait may sleep. Display frames
// are a fixed grid of the refresh interval on a tick counter: a wait with
// nothing to do sleeps to the next frame boundary, so a loop of waits wakes
// once per frame whether or not anything was presented. Presents keep at
// least seven eighths of a frame apart, which is one per frame and lets a
// key that comes just after a present show within the frame. Plain
// arithmetic on ticks, so tests can check it without a clock.
#include <cstdint>

namespace taxameter {

struct FramePacer {
    std::uint64_t ticksPerSecond = 1000000000;
    std::uint64_t frameTicks = 1000000000 / 60;  // ticks per display frame
    std::uint64_t lastPresent = 0;
    bool presentedOnce = false;
};

FramePacer framePacer(std::uint64_t ticksPerSecond, int refreshHz);

// The first tick at which the next present is allowed.
std::uint64_t nextPresentAllowed(const FramePacer& pacer);
// A clock that went back allows a present at once.
bool presentAllowed(const FramePacer& pacer, std::uint64_t now);
void notePresent(FramePacer& pacer, std::uint64_t now);

// The first frame boundary after `now`.
std::uint64_t nextFrameStart(const FramePacer& pacer, std::uint64_t now);

// Where a wait that has nothing to show sleeps to: the frame boundary about
// a second on. Only a key (or a close, a signal, an expose) can change what
// the screen shows then, and each of those ends the sleep at once.
std::uint64_t idleWakeAt(const FramePacer& pacer, std::uint64_t now);

// What the program did between two waits. A wait after which it only
// asked whether a key had come (took none, drew nothing new, did not read
// the clock) repeats the question of the last one: the program loops until
// a key comes (the pause, the key waits of the dialogs and of the end).
// Such a wait may sleep to idleWakeAt; any other sleeps to the next frame
// at most, so that the meter makes its pass on every frame and a single
// poll for a key answers within the frame.
struct WaitActivity {
    bool waitedBefore = false;
    bool clockRead = false;  // since the last wait
    bool keyTaken = false;   // since the last wait
    std::uint64_t versionAtWait = 0;
};

// Called as a wait begins, with the version of the picture it may present.
// True when the wait only waits for a key; starts the next interval.
bool waitsOnlyForKey(WaitActivity& activity, std::uint64_t version);

// Whole milliseconds from `now` to `until`, rounded up, at least 1: for a
// host that can only sleep.
int sleepMilliseconds(const FramePacer& pacer, std::uint64_t now, std::uint64_t until);

}  // namespace taxameter
