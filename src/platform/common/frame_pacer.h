// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// When the window may present and how long a wait may sleep. Display frames
// are a fixed grid of the refresh interval on a tick counter: while the
// picture changes, a wait sleeps to the next frame boundary. Presents keep
// at least seven eighths of a frame apart, which is one per frame and lets a
// key that comes just after a present show within the frame. A wait after
// which nothing can change before the clock's text does sleeps until then;
// one that only asks for a key sleeps until an event. Plain arithmetic, so
// tests can check it without a clock.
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

// The clock's text is the time of day to the nearest second, so it changes
// at each half second of the wall clock (x.50). The second it shows at
// wall-clock nanoseconds `wall`, and the first instant after `wall` at which
// it shows another, plus a small margin, in wall-clock nanoseconds.
std::int64_t clockTextSecond(std::int64_t wall);
std::int64_t nextClockTextChange(std::int64_t wall);
inline constexpr std::int64_t clockChangeMargin = 200000;  // 0.2 ms

// What a wait may do, from what the program did since the last one.
enum class WaitKind {
    // The wait before ended at a change of the clock's text and the picture
    // changed since: the passes of that change are still drawing. Take what
    // arrived, present nothing, go on at once, so that the clock and the
    // amount reach the screen together.
    settle,
    // A key was taken or the picture changed: sleep to the next frame
    // boundary, as long as the picture goes on changing.
    frame,
    // The clock was read and nothing else happened: a pass of the meter
    // draws the same until the clock's text changes; sleep until it does.
    clockChange,
    // Only asked whether a key had come (the pause, the dialogs' and the
    // results' key waits): nothing changes but by an event; no timer.
    keyOnly,
};

// A run of settling waits longer than this presents what it has and goes
// on by the frame grid: a picture that keeps changing is not held back.
inline constexpr int maxSettleWaits = 4;

struct WaitActivity {
    bool waitedBefore = false;
    bool clockRead = false;  // since the last wait
    bool keyTaken = false;   // since the last wait
    std::uint64_t versionAtWait = 0;
    bool settling = false;   // the last sleep ended at a change of the text
    int settleWaits = 0;
};

// Called as a wait begins, with the version of the picture it may present;
// starts the next interval.
WaitKind nextWait(WaitActivity& activity, std::uint64_t version);
// A sleep to the clock's change ended there (or the wall clock was set):
// the waits that follow settle.
void noteClockChange(WaitActivity& activity);
// True while presents are held for the passes of a change of the clock.
inline bool holdsPresents(const WaitActivity& activity) { return activity.settling; }

// No limit to a sleep: the value the hosts' waits take for "no time-out"
// and "no alarm".
inline constexpr std::int64_t noSleepLimit = -1;

// One look of a sleep of kind `kind` (not settle), begun at tick `start`
// while the clock's text showed `textSecond`, at tick `now` and wall-clock
// nanoseconds `wall`: over (the frame boundary reached or the tick counter
// gone back; the clock's text changed, which `clockChanged` tells), or
// else sleep at most `timeout` ticks and until the wall clock reaches
// `alarm`. `heldPicture`: a picture the last present held back is waiting,
// and goes out as soon as it may.
struct SleepStep {
    bool over = false;
    bool clockChanged = false;
    std::int64_t timeout = noSleepLimit;
    std::int64_t alarm = noSleepLimit;
};
SleepStep sleepStep(const FramePacer& pacer, WaitKind kind, std::uint64_t start, std::int64_t textSecond,
                    std::uint64_t now, std::int64_t wall, bool heldPicture);

// Whole milliseconds from `now` to `until`, rounded up, at least 1: for a
// host that can only sleep.
int sleepMilliseconds(const FramePacer& pacer, std::uint64_t now, std::uint64_t until);

}  // namespace taxameter
