// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Printer output: texts and line ends to the first parallel printer, with
// the line broken at the printer's width.
//
// Every byte goes to the port in order and untranslated; after each byte the
// status the port reports is checked, and a failing printer ends the program
// with its run-time error (out of paper 27, I/O error 57, time-out 24; with
// several conditions at once the first of these wins). Bytes already sent
// stay sent. A byte that fails because the host was asked to quit while
// the port waited (closed window, SIGINT, SIGTERM, SIGHUP) is no printer
// error: the program ends normally.
//
// Width handling, with the default width 80:
//   column 0,  80 printable characters, line end  -> text CR LF CR LF
//   column 40, 50 characters                       -> CR LF text, column 50
//   column 0,  100 characters                      -> 80, CR LF, 20; column 20
//   control characters only                        -> sent, column unchanged
// Width 255 means no limit: the column still wraps to 0 at 255, but no
// CR LF is sent for it.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace taxameter {

struct PrinterState {
    // Printable characters (code 32 or above) sent since the last line end.
    std::uint8_t column = 0;
    std::int16_t width = 80;
};

inline constexpr std::int16_t unlimitedWidth = 255;

// One record per printer port (LPT1 to LPT3); the meter prints on the first.
using PrinterStates = std::array<PrinterState, 3>;

// What printer output reaches beyond the printers' own states: the port and
// the break key's flag through the host, and whether the graphics screen is
// shown (a display lost under it ends the run). A Services hands it out.
struct PrinterAccess {
    Platform& host;
    PrinterStates& printers;
    bool graphicsShown;
};

// Break check, then the text's bytes to the first printer (see above).
void printerText(PrinterAccess printer, std::string_view text);

// CR, LF; column 0. No break check.
void printerEndLine(PrinterAccess printer);

// The time of day (HH:MM:SS) at which the meeting began, for the print
// job's title; given before the report. Sends nothing.
void printerMeetingStart(PrinterAccess printer, std::string_view startTime);

// The report is complete: a print job the port has begun ends here, while
// the screen still shows the meeting, so that a print service that keeps
// it waiting (a spooler that hands the job on only when it ends) can be
// left as every printer wait can; a failure is the error its status
// reports. Sends nothing to the printer.
void printerEndJob(PrinterAccess printer);

// The report of a meeting that printed none, whole, to the host (see
// Platform::keepUnprintedReport). The printer port is not touched.
void printerKeepUnprinted(PrinterAccess printer, std::string_view report);

// The run-time error that a port status reports, or 0 for none.
std::uint8_t printerErrorNumber(unsigned status);

}  // namespace taxameter
