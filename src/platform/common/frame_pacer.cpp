// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/frame_pacer.h"

#include <algorithm>

namespace taxameter {

// Works out when a picture may go out and how long a wait may sleep, purely from the ticks and
// wall-clock times passed in. framePacer fixes the frame length that the present and sleep
// functions share, and notePresent moves the point from which the next present is measured.
// nextWait picks the kind of a wait, and sleepStep turns that kind into a time-out, an alarm or an
// end.
FramePacer framePacer(std::uint64_t ticksPerSecond, int refreshHz) {
    FramePacer pacer;
    pacer.ticksPerSecond = std::max<std::uint64_t>(1, ticksPerSecond);
    pacer.frameTicks =
        std::max<std::uint64_t>(1, pacer.ticksPerSecond / static_cast<std::uint64_t>(std::max(1, refreshHz)));
    return pacer;
}

std::uint64_t nextPresentAllowed(const FramePacer& pacer) {
    if (!pacer.presentedOnce) return 0;
    // At 60 Hz with nanosecond ticks a frame is 16666666, so the next present may come 14583333
    // ticks after the last.
    return pacer.lastPresent + pacer.frameTicks - pacer.frameTicks / 8;
}

bool presentAllowed(const FramePacer& pacer, std::uint64_t now) {
    return !pacer.presentedOnce || now < pacer.lastPresent || now >= nextPresentAllowed(pacer);
}

void notePresent(FramePacer& pacer, std::uint64_t now) {
    pacer.lastPresent = now;
    pacer.presentedOnce = true;
}

std::uint64_t nextFrameStart(const FramePacer& pacer, std::uint64_t now) {
    // A tick on a boundary gives the one after it: with frames of 100 ticks, 250 gives 300 and 300
    // gives 400.
    return now - now % pacer.frameTicks + pacer.frameTicks;
}

namespace {
constexpr std::int64_t second = 1000000000;
constexpr std::int64_t half = second / 2;

// Division in C++ rounds toward zero, so a negative remainder takes one more off; this holds for a
// positive divisor.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }
}  // namespace

std::int64_t clockTextSecond(std::int64_t wall) { return floorDiv(wall + half, second); }

std::int64_t nextClockTextChange(std::int64_t wall) {
    // At 10.2 s the text shows 10, so the change comes at 10.5 s plus the margin.
    return (clockTextSecond(wall) + 1) * second - half + clockChangeMargin;
}

WaitKind nextWait(WaitActivity& activity, std::uint64_t version) {
    const bool changed = !activity.waitedBefore || activity.versionAtWait != version;
    WaitKind kind;
    // A key ends settling at once, and so does an unchanged picture.
    if (activity.settling && changed && !activity.keyTaken && activity.settleWaits < maxSettleWaits) {
        kind = WaitKind::settle;
        ++activity.settleWaits;
    } else {
        activity.settling = false;
        activity.settleWaits = 0;
        if (changed || activity.keyTaken) {
            kind = WaitKind::frame;
        } else if (activity.clockRead) {
            kind = WaitKind::clockChange;
        } else {
            kind = WaitKind::keyOnly;
        }
    }
    activity.waitedBefore = true;
    activity.clockRead = false;
    activity.keyTaken = false;
    activity.versionAtWait = version;
    return kind;
}

void noteClockChange(WaitActivity& activity) {
    activity.settling = true;
    activity.settleWaits = 0;
}

SleepStep sleepStep(const FramePacer& pacer, WaitKind kind, std::uint64_t start, std::int64_t textSecond,
                    std::uint64_t now, std::int64_t wall, bool heldPicture) {
    SleepStep step;
    if (kind == WaitKind::frame) {
        const std::uint64_t boundary = nextFrameStart(pacer, start);
        // A tick before the start would make the distance to the boundary too long.
        if (now >= boundary || now < start) {
            step.over = true;
            return step;
        }
        step.timeout = static_cast<std::int64_t>(boundary - now);
    } else if (kind == WaitKind::clockChange) {
        if (clockTextSecond(wall) != textSecond) {
            step.over = true;
            step.clockChanged = true;
            return step;
        }
        step.alarm = nextClockTextChange(wall);
    }
    if (heldPicture && !presentAllowed(pacer, now)) {
        const auto held = static_cast<std::int64_t>(nextPresentAllowed(pacer) - now);
        // The held picture can only shorten the sleep, and gives a wait without a time-out one.
        if (step.timeout == noSleepLimit || held < step.timeout) step.timeout = held;
    }
    return step;
}

int sleepMilliseconds(const FramePacer& pacer, std::uint64_t now, std::uint64_t until) {
    if (until <= now) return 1;
    const std::uint64_t ms = ((until - now) * 1000 + pacer.ticksPerSecond - 1) / pacer.ticksPerSecond;
    return static_cast<int>(std::max<std::uint64_t>(1, ms));
}

}  // namespace taxameter
