// SPDX-License-Identifier: GPL-2.0-or-later
// The floor for a program that wakes once a second: it sleeps on the same
// alarm as the window's waits, to the next change of the clock's text (the
// next half second of the wall clock), and does nothing else.
// bench/measure_window.sh measures it beside the meter; it runs until it is
// killed.
#include "platform/common/frame_pacer.h"
#include "platform/posix/input_wait.h"

int main() {
    for (;;) {
        taxameter::waitForInput(-1, taxameter::noTimeout,
                                taxameter::nextClockTextChange(taxameter::wallClockNanoseconds()));
    }
}
