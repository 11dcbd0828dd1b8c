#pragma once
// Every piece of service state of one run, created by main (or a test) and
// handed to the meter. Nothing of it is global, so a test can run a whole
// meeting in-process, twice.
#include "platform/platform.h"
#include "services/draw/draw.h"
#include "services/errors/run_time_error.h"
#include "services/format/format.h"
#include "services/keyboard/keyboard_state.h"
#include "services/printer/printer.h"
#include "services/screen/screen_state.h"
#include "services/tone/tone.h"

namespace taxameter {

struct Services {
    explicit Services(Platform& hostPlatform) : host(hostPlatform), tones(hostPlatform.sound()) {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    Platform& host;
    RunTimeError errors;
    ScreenState screen;
    DrawState draw;
    TemplateState templates;
    KeyboardState keyboard;
    PrinterStates printers;
    ToneState tones;
};

// The picture as the host presents it.
inline FrameView frameOf(const ScreenState& screen) {
    return FrameView{screen.pixels.data(), screen.palette.data(), screen.version};
}

}  // namespace taxameter
