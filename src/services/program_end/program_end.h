// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's ends and the checks before it starts.
//
// Exit statuses: 0 for the normal end, the break key and a closed window;
// the error number for a run-time error; 1 for a failed start-up check.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "services/errors/run_time_error.h"
#include "services/screen/console.h"
#include "services/text/text.h"

namespace taxameter {

// What the ends reach: the console (display, terminal, tones, the host's
// printer port) and the error record. A Services hands it out.
struct ProgramEndAccess {
    Console console;
    RunTimeError& errors;
};

// The normal end: queued tones finish, the speaker stops, the display goes
// back to the terminal, a begun print job is finished. Gives status 0, or,
// when the print job cannot be finished (and no error was reported before),
// reports that printer error as a run-time error does and gives its number.
// `unprinted`: the report given to the printer, if any, for the error screen.
int endProgram(ProgramEndAccess end, std::span<const Text> unprinted = {});

// The error report: palette restored, queued tones finish, then
// "Error N at pgm-ctr: L" (just "Error N" for location 0) on standard error
// and on the error screen in the window (error_screen.h), with `unprinted`,
// the report that the printer was given, below it; then the normal end. A
// pending arithmetic error takes precedence over `raised`. Gives the error
// number as the exit status.
int reportError(ProgramEndAccess end, std::uint8_t raised, std::span<const Text> unprinted = {});

// The report line, without its line end.
std::string errorReportLine(std::uint8_t number, std::uint32_t location);

// The memory that one run needs: the string space and the screen.
inline constexpr std::size_t runMemoryBytes = 64 * 1024 + 640 * 480;

// Checks before anything is shown. Returns the message of the first check
// that fails ("Program too big" when `bytesNeeded` cannot be had), or none.
std::optional<std::string> startUpChecks(std::size_t bytesNeeded = runMemoryBytes);

}  // namespace taxameter
