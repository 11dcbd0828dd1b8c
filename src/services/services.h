// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Every piece of service state of one run, created by main (or a test) and
// handed to the meter. Nothing of it is global, so a test can run a whole
// meeting in-process, twice.
//
// What a service function takes:
// - its own state alone, when that is all it touches: moveCursor(ScreenState&),
//   setTemplate(TemplateState&), playTone(ToneState&); the drawing commands
//   take the screen (pixels and pen) and the draw service's own sub-picture
//   table;
// - its library's access record, when it reaches the host or state that
//   another service owns: Console (screen and keys: the host, the screen, the
//   entry line, the bell's tone queue), PrinterAccess (the host's printer
//   port and break flag, the printers), ProgramEndAccess (the console and
//   the error record). Each is a handful of references named in the
//   service's own header; a Services converts to each, so a caller writes
//   printText(services, "...").
// No service includes this header: each includes only the headers of the
// services it links (tests/checks/service_layers_check.py).
#include "platform/platform.h"
#include "services/draw/draw.h"
#include "services/program_end/program_end.h"
#include "services/errors/run_time_error.h"
#include "services/format/format.h"
#include "services/screen/keyboard_state.h"
#include "services/printer/printer.h"
#include "services/screen/console.h"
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

    operator Console() { return Console{host, screen, keyboard, tones}; }
    operator PrinterAccess() {
        return PrinterAccess{host, printers, screen.mode == ScreenMode::graphics640x480};
    }
    operator ProgramEndAccess() { return ProgramEndAccess{*this, errors}; }
};

}  // namespace taxameter
