// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A speaker that only writes down what it was told: runs of player ticks at
// one divisor, and the moments the speaker goes on and off. The player runs
// on virtual ticks unless `realTime` is set.
#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/sound_output.h"

namespace taxameter {

struct SpeakerEvent {
    enum class Kind { on, sound, off, finish };
    Kind kind = Kind::sound;
    std::uint16_t divisor = 0;  // for sound
    std::uint32_t ticks = 0;    // for sound: consecutive ticks at `divisor`

    friend bool operator==(const SpeakerEvent&, const SpeakerEvent&) = default;
};

inline SpeakerEvent speakerSound(std::uint16_t divisor, std::uint32_t ticks) {
    return SpeakerEvent{SpeakerEvent::Kind::sound, divisor, ticks};
}
inline const SpeakerEvent speakerOnEvent{SpeakerEvent::Kind::on, 0, 0};
inline const SpeakerEvent speakerOffEvent{SpeakerEvent::Kind::off, 0, 0};
inline const SpeakerEvent speakerFinishEvent{SpeakerEvent::Kind::finish, 0, 0};

inline std::ostream& operator<<(std::ostream& out, const SpeakerEvent& event) {
    switch (event.kind) {
        case SpeakerEvent::Kind::on:
            return out << "on";
        case SpeakerEvent::Kind::off:
            return out << "off";
        case SpeakerEvent::Kind::finish:
            return out << "finish";
        case SpeakerEvent::Kind::sound:
            break;
    }
    return out << event.divisor << "x" << event.ticks;
}

class RecordingSound final : public SoundOutput {
public:
    explicit RecordingSound(bool realTimePlayer = false) : realTimePlayer_(realTimePlayer) {}

    bool realTime() const override { return realTimePlayer_; }
    void speakerOn() override { events.push_back(speakerOnEvent); }
    void playTick(std::uint16_t divisor) override {
        if (!events.empty() && events.back().kind == SpeakerEvent::Kind::sound && events.back().divisor == divisor) {
            ++events.back().ticks;
        } else {
            events.push_back(speakerSound(divisor, 1));
        }
    }
    void speakerOff() override { events.push_back(speakerOffEvent); }
    void finish() override { events.push_back(speakerFinishEvent); }

    std::vector<SpeakerEvent> events;

private:
    bool realTimePlayer_;
};

}  // namespace taxameter
