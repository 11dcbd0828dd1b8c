// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/web_sound.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/web/web_bridge.h"

namespace taxameter {

namespace {

constexpr double ticksPerMillisecond = 1193182.0 / 2048.0 / 1000.0;
// Ticks run this far ahead of the clock, so that a late wake-up does not
// leave a gap in a tone; the page's schedule adds its own start-up lead.
constexpr double leadMilliseconds = 40;
// What finishing waits for at most beyond what the page says is queued.
constexpr double finishSlackMilliseconds = 1000;

}  // namespace

void WebSound::speakerOn() {
    on_ = true;
    onSince_ = emscripten_get_now();
    ticks_ = 0;
}

void WebSound::playTick(std::uint16_t divisor) {
    renderTick(wave_, divisor, samples_);
    ++ticks_;
}

void WebSound::speakerOff() {
    on_ = false;
    flush();
}

void WebSound::catchUp(double now, const std::function<void()>& tick) {
    const double due = (now - onSince_ + leadMilliseconds) * ticksPerMillisecond;
    while (on_ && static_cast<double>(ticks_) < due) tick();
    flush();
}

void WebSound::flush() {
    if (samples_.empty()) return;
    web_queueSamples(samples_.data(), static_cast<int>(samples_.size()));
    samples_.clear();
}

// Everything played has been heard once the page's schedule has run out.
void WebSound::finish() {
    flush();
    const double giveUp = emscripten_get_now() + web_soundPendingMilliseconds() + finishSlackMilliseconds;
    for (double pending = web_soundPendingMilliseconds(); pending > 0 && emscripten_get_now() < giveUp;
         pending = web_soundPendingMilliseconds()) {
        emscripten_sleep(static_cast<unsigned>(std::min(pending, 50.0)) + 1);
    }
}

}  // namespace taxameter
