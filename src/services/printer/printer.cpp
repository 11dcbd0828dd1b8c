// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/printer/printer.h"

#include "platform/printer_port.h"
#include "services/errors/run_time_error.h"
#include "services/break_key/break_key.h"

namespace taxameter {

namespace {

constexpr std::uint8_t carriageReturn = 13;
constexpr std::uint8_t lineFeed = 10;
constexpr std::uint8_t firstPrintable = 32;

// A failing status is its run-time error, unless the program was asked to
// end while the port waited: that is the normal end.
void raiseOnFailure(PrinterAccess printer, unsigned status) {
    const std::uint8_t number = printerErrorNumber(status);
    if (number == 0) return;
    checkQuit(printer.host, printer.graphicsShown);
    raiseError(number);
}

void sendByte(PrinterAccess printer, std::uint8_t byte) {
    raiseOnFailure(printer, printer.host.printerPort().sendByte(byte));
}

void sendLineEnd(PrinterAccess printer) {
    sendByte(printer, carriageReturn);
    sendByte(printer, lineFeed);
}

// The line is full or the text does not fit: the column starts again, and
// the printer gets a line end unless the width is unlimited.
void breakLine(PrinterAccess printer) {
    PrinterState& state = printer.printers[0];
    state.column = 0;
    if (state.width != unlimitedWidth) sendLineEnd(printer);
}

}  // namespace

std::uint8_t printerErrorNumber(unsigned status) {
    if ((status & portStatus::outOfPaper) != 0) return errorNumber::printerOutOfPaper;
    if ((status & portStatus::ioError) != 0) return errorNumber::printerIoError;
    if ((status & portStatus::timeOut) != 0) return errorNumber::printerTimeOut;
    return 0;
}

void printerText(PrinterAccess printer, std::string_view text) {
    checkBreak(printer.host, printer.graphicsShown);
    PrinterState& state = printer.printers[0];
    const auto width = static_cast<std::size_t>(state.width);
    // A text longer than a whole line cannot be helped by a fresh line; it
    // starts where the line stands and wraps below.
    if (state.column + text.size() > width && text.size() <= width) breakLine(printer);
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        sendByte(printer, byte);
        if (byte < firstPrintable) continue;
        ++state.column;
        if (state.column == width) breakLine(printer);
    }
}

void printerEndLine(PrinterAccess printer) {
    sendLineEnd(printer);
    printer.printers[0].column = 0;
}

void printerMeetingStart(PrinterAccess printer, std::string_view startTime) {
    printer.host.printerPort().setMeetingStart(startTime);
}

void printerEndJob(PrinterAccess printer) { raiseOnFailure(printer, printer.host.printerPort().finish()); }

void printerKeepUnprinted(PrinterAccess printer, std::string_view report) {
    printer.host.keepUnprintedReport(report);
}

}  // namespace taxameter
