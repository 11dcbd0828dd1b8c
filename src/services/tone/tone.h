#pragma once
// Speaker tones. PROVISIONAL: a stand-in until the tone service lands.
namespace taxameter {

class SoundOutput;

struct ToneState {
    explicit ToneState(SoundOutput& output) : sound(&output) {}
    SoundOutput* sound;
};

void playTone(ToneState& tones, int frequency, float duration);
// The beep of character 7.
void queueBeep(ToneState& tones);
// Lets queued tones finish, then silences the speaker and stops the player.
void finishTones(ToneState& tones);

}  // namespace taxameter
