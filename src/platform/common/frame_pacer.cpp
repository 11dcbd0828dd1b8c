// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/frame_pacer.h"

#include <algorithm>

namespace taxameter {

FramePacer framePacer(std::uint64_t ticksPerSecond, int refreshHz) {
    FramePacer pacer;
    pacer.ticksPerSecond = std::max<std::uint64_t>(1, ticksPerSecond);
    pacer.frameTicks =
        std::max<std::uint64_t>(1, pacer.ticksPerSecond / static_cast<std::uint64_t>(std::max(1, refreshHz)));
    return pacer;
}

std::uint64_t nextPresentAllowed(const FramePacer& pacer) {
    if (!pacer.presentedOnce) return 0;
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
    return now - now % pacer.frameTicks + pacer.frameTicks;
}

std::uint64_t idleWakeAt(const FramePacer& pacer, std::uint64_t now) {
    // framePacer keeps a frame at most a second long.
    return nextFrameStart(pacer, now + pacer.ticksPerSecond - pacer.frameTicks);
}

bool waitsOnlyForKey(WaitActivity& activity, std::uint64_t version) {
    const bool onlyKeys =
        activity.waitedBefore && !activity.clockRead && !activity.keyTaken && activity.versionAtWait == version;
    activity = WaitActivity{true, false, false, version};
    return onlyKeys;
}

int sleepMilliseconds(const FramePacer& pacer, std::uint64_t now, std::uint64_t until) {
    if (until <= now) return 1;
    const std::uint64_t ms = ((until - now) * 1000 + pacer.ticksPerSecond - 1) / pacer.ticksPerSecond;
    return static_cast<int>(std::max<std::uint64_t>(1, ms));
}

}  // namespace taxameter
