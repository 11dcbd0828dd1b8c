// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/program_end/program_end.h"

#include <new>

#include "platform/printer_port.h"
#include "services/errors/invariant.h"
#include "services/extended/extended.h"
#include "services/program_end/error_screen.h"
#include "services/program_end/printer_trouble.h"
#include "services/printer/printer.h"
#include "services/screen/screen.h"

namespace taxameter {

namespace {

void restoreDisplay(Console console) {
    ScreenState& screen = console.screen;
    screen.palette = defaultPalette;
    if (screen.mode == ScreenMode::graphics640x480) {
        console.host.closeGraphics();
        screen.mode = ScreenMode::text80x25;
        screen.cursorRow = 1;
        screen.cursorColumn = 1;
        screen.wrapPending = false;
    }
}

bool isPrinterError(std::uint8_t number) {
    return number == errorNumber::printerTimeOut || number == errorNumber::printerOutOfPaper ||
           number == errorNumber::printerIoError;
}

// Before a printer error's report: why in plain words, then which printer
// failed and the system's reason. Gives the plain words in German for the
// window.
std::string writePrinterFailure(Platform& host) {
    const PrinterPort& port = host.printerPort();
    const TroubleLine trouble = troubleLine(port.trouble());
    host.writeTerminal("taxameter: ");
    host.writeMessage(trouble.english);
    host.writeTerminal("\n");
    const std::string failure = port.failure();
    if (!failure.empty()) host.writeTerminal("taxameter: " + failure + "\n");
    return trouble.german;
}

// The report line on the terminal and in the window. Short of memory the
// window's error screen may need more than there is (a picture at the
// window's size): the line on the terminal is then the whole report, and
// the run still ends with its number.
void writeReport(ProgramEndAccess end, std::string_view reason, std::span<const Text> unprinted) {
    const std::string line = errorReportLine(end.errors.number, end.errors.location);
    end.console.host.writeTerminal(line + "\n");
    try {
        showErrorScreen(end.console, line, reason, unprinted);
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace

int endProgram(ProgramEndAccess end, std::span<const Text> unprinted) {
    Platform& host = end.console.host;
    finishTones(end.console.tones);
    restoreDisplay(end.console);
    // A spooled report is only confirmed when its job is finished. A job
    // that fails then has lost the report: that must not pass for a normal
    // end. After an error report, the first error stands.
    const std::uint8_t lost = printerErrorNumber(host.printerPort().finish());
    if (lost != 0 && end.errors.number == 0) {
        end.errors.number = lost;
        const std::string reason = writePrinterFailure(host);
        writeReport(end, reason, unprinted);
        return lost;
    }
    return 0;
}

std::string errorReportLine(std::uint8_t number, std::uint32_t location) {
    std::string line = "Error " + std::to_string(number);
    if (location != 0) line += " at pgm-ctr: " + std::to_string(location);
    return line;
}

int reportError(ProgramEndAccess end, std::uint8_t raised, std::span<const Text> unprinted) {
    RunTimeError& errors = end.errors;
    errors.number = errors.pendingNumber != 0 ? errors.pendingNumber : raised;
    errors.pendingNumber = 0;
    // The window, if there is one, stays for the error screen.
    end.console.screen.palette = defaultPalette;
    finishTones(end.console.tones);
    std::string reason;
    if (isPrinterError(errors.number)) reason = writePrinterFailure(end.console.host);
    writeReport(end, reason, unprinted);
    endProgram(end);
    return errors.number;
}

std::optional<std::string> startUpChecks(std::size_t bytesNeeded) {
    // The host's operating system always qualifies, and the processor checks
    // do not apply: the arithmetic needs no coprocessor. What is left is the
    // memory for the string space and the screen. The precision of the
    // arithmetic is the program's own fault if it is wrong.
    checkInvariant(extendedPrecisionHolds(), "the x87 unit rounds to fewer than 64 bits on the meter's thread");
    void* memory = ::operator new(bytesNeeded, std::nothrow);
    if (memory == nullptr) return std::string("Program too big");
    ::operator delete(memory);
    return std::nullopt;
}

}  // namespace taxameter
