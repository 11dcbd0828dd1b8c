// SPDX-License-Identifier: GPL-2.0-or-later
// The floor for a program that makes one pass per display frame: it only
// wakes on the same 60 Hz grid the window's waits use (a time-out to the
// next frame boundary in ppoll) and does nothing else. bench/measure_window.sh
// measures it beside the meter; it runs until it is killed.
#include <poll.h>

#include <cstdint>

#include "platform/common/frame_pacer.h"
#include "platform/posix/input_wait.h"

int main() {
    const taxameter::FramePacer pacer = taxameter::framePacer(1000000000, 60);
    for (;;) {
        const std::uint64_t now = taxameter::monotonicNanoseconds();
        const std::uint64_t wait = taxameter::nextFrameStart(pacer, now) - now;
        const timespec timeout{static_cast<time_t>(wait / 1000000000), static_cast<long>(wait % 1000000000)};
        ppoll(nullptr, 0, &timeout, nullptr);
    }
}
