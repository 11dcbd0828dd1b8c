// PROVISIONAL: a stand-in until the tone service lands.
#include "services/tone/tone.h"

namespace taxameter {

void playTone(ToneState&, int, float) {}
void queueBeep(ToneState&) {}
void finishTones(ToneState&) {}

}  // namespace taxameter
