// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include "platform/platform.h"
#include "services/break_key/break_key.h"
#include "services/screen/keyboard_state.h"
#include "services/screen/screen_state.h"
#include "services/tone/tone.h"

namespace taxameter {

// What the text output, the mode switch and the key services reach beyond
// the screen's own state: the host (window, terminal, keys, clock, the break
// key's flag), the entry line, and the tone queue that the bell character
// uses. A Services hands it out.
struct Console {
    Platform& host;
    ScreenState& screen;
    KeyboardState& keyboard;
    ToneState& tones;
};

inline bool graphicsShown(const Console& console) { return console.screen.mode == ScreenMode::graphics640x480; }

// The break and quit checks of break_key.h, for the console's host and flag.
inline void checkBreak(Console console) { checkBreak(console.host, graphicsShown(console)); }
inline void checkQuit(Console console) { checkQuit(console.host, graphicsShown(console)); }

}  // namespace taxameter
