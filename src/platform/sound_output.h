// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The speaker as the host reaches it. The tone player drives it one player
// tick at a time (2048 / 1193182 s), always with the tone service's lock
// held, so an implementation sees its calls one after the other, even though
// they come from the caller's thread and from the player's.
#include <cstdint>

namespace taxameter {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // True for a real speaker: the player then ticks on its own thread in
    // real time. False for a recording: ticks run only when a test calls
    // them, or inline while a caller waits for the player.
    virtual bool realTime() const = 0;

    // The player starts; the speaker is on, still inaudible.
    virtual void speakerOn() = 0;
    // One player tick with the speaker at this divisor of the 1193182 Hz
    // timer clock. Divisor 36 is the inaudible pitch.
    virtual void playTick(std::uint16_t divisor) = 0;
    // The player stopped; the speaker is off.
    virtual void speakerOff() = 0;
    // The program ends: returns once everything played has been heard.
    virtual void finish() = 0;
};

}  // namespace taxameter
