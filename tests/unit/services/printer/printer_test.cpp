// SPDX-License-Identifier: GPL-2.0-or-later
// The printer service against the recording port: line width, line ends,
// the order of the status checks, the break check.
#include <gtest/gtest.h>

#include <string>

#include "services/errors/run_time_error.h"
#include "services/printer/printer.h"
#include "support/whole_run.h"

namespace taxameter::testing {
namespace {

// Sends texts and line ends to a recording port and compares the exact bytes that went out with
// the column the service remembers. The column decides where the next text may start, so tests set
// it before printing and check it afterwards. Errors come from status bits that the recording port
// returns from a chosen byte on. A break is looked for by printerText, but not by printerEndLine.
const std::string crLf = "\r\n";

// The number of the run-time error that `action` raises, 0 for none.
template <typename Action>
int errorRaisedBy(Action action) {
    // Only a RaisedError becomes a number; an exception of another type, such as an unexpected
    // NormalEnd, passes through and fails the test.
    try {
        action();
    } catch (const RaisedError& error) {
        return error.number;
    }
    return 0;
}

// One print at a chosen width and column. The text goes out first, then the line end if one is
// asked for. Columns count from 0 and give the number of printable characters already on the line.
struct WidthCase {
    const char* name;
    std::int16_t width;
    std::uint8_t startColumn;
    std::string text;
    bool lineEndAfter;
    std::string expectedBytes;
    std::uint8_t expectedColumn;
};

TEST(PrinterText, BreaksLinesAtTheWidth) {
    // A text that passes the width starts on a new line, unless it is longer than a whole line: 40
    // + 50 is over 80, so the line end comes first, while 100 characters at column 30 are split
    // into 50 and 50. A line that becomes exactly full is ended at once, so a line end after 80
    // characters leaves an empty line. "a\rb" counts as three for the fit, and 78 + 3 is over 80,
    // but it moves the column only by two.
    const WidthCase cases[] = {
        {"80 characters then a line end: an empty line follows", 80, 0, std::string(80, 'a'), true,
         std::string(80, 'a') + crLf + crLf, 0},
        {"50 at column 40 start a new line", 80, 40, std::string(50, 'b'), false, crLf + std::string(50, 'b'), 50},
        {"100 at column 0 wrap after 80", 80, 0, std::string(100, 'c'), false,
         std::string(80, 'c') + crLf + std::string(20, 'c'), 20},
        {"longer than a line: starts where the line stands", 80, 30, std::string(100, 'd'), false,
         std::string(50, 'd') + crLf + std::string(50, 'd'), 50},
        {"exactly filling the line breaks after it", 80, 40, std::string(40, 'e'), false,
         std::string(40, 'e') + crLf, 0},
        {"control characters only leave the column", 80, 7, "\x07\x1b\t\x0c", false, "\x07\x1b\t\x0c", 7},
        {"control characters count for the fit, not the column", 80, 78, "a\rb", false, crLf + "a\rb", 2},
        {"code page 437 bytes are printable", 80, 0, "\xc4\xc4", false, "\xc4\xc4", 2},
        {"a lone line end at column 0", 80, 0, "", true, crLf, 0},
        {"unlimited width: the column restarts without a line end", unlimitedWidth, 250, std::string(10, 'f'),
         false, std::string(10, 'f'), 10},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own run, because the recorded bytes pile up within one.
        WholeRun run;
        run.services.printers[0].width = c.width;
        run.services.printers[0].column = c.startColumn;
        // With no text the line end is tested alone, without a call to printerText before it.
        if (!c.text.empty()) printerText(run.services, c.text);
        if (c.lineEndAfter) printerEndLine(run.services);
        EXPECT_EQ(run.host.printer.bytes, c.expectedBytes);
        EXPECT_EQ(run.services.printers[0].column, c.expectedColumn);
    }
}

TEST(PrinterState, ThreePortsStartAtColumn0Width80) {
    const PrinterStates printers{};
    for (const PrinterState& p : printers) {
        EXPECT_EQ(p.column, 0);
        EXPECT_EQ(p.width, 80);
    }
}

TEST(PrinterErrors, StatusConditionsAreCheckedInOrderPaperIoTimeOut) {
    struct Case {
        unsigned status;
        std::uint8_t error;
    };
    // When several bits are set, one error is reported: out of paper comes before an input or
    // output error, and that comes before a time-out. The pairs and the triple pin this order
    // down.
    const Case cases[] = {
        {portStatus::ok, 0},
        {portStatus::outOfPaper, errorNumber::printerOutOfPaper},
        {portStatus::ioError, errorNumber::printerIoError},
        {portStatus::timeOut, errorNumber::printerTimeOut},
        {portStatus::outOfPaper | portStatus::ioError, errorNumber::printerOutOfPaper},
        {portStatus::ioError | portStatus::timeOut, errorNumber::printerIoError},
        {portStatus::outOfPaper | portStatus::timeOut, errorNumber::printerOutOfPaper},
        {portStatus::outOfPaper | portStatus::ioError | portStatus::timeOut, errorNumber::printerOutOfPaper},
        {8U | 16U | 32U, 0},  // other bits are not failures
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(printerErrorNumber(c.status), c.error);
    }
}

// The failing byte itself has gone out; nothing after it does.
TEST(PrinterErrors, AFailingByteEndsTheTextThere) {
    WholeRun run;
    // Bytes count from 0, so 3 is the d, which is why "abcd" has gone out.
    run.host.printer.failFromByte = 3;
    run.host.printer.failStatus = portStatus::outOfPaper | portStatus::ioError;
    EXPECT_EQ(errorRaisedBy([&] { printerText(run.services, "abcdefgh"); }), errorNumber::printerOutOfPaper);
    EXPECT_EQ(run.host.printer.bytes, "abcd");
}

TEST(PrinterErrors, ALineEndIsCheckedByteByByte) {
    WholeRun run;
    run.host.printer.failFromByte = 0;
    run.host.printer.failStatus = portStatus::timeOut;
    EXPECT_EQ(errorRaisedBy([&] { printerEndLine(run.services); }), errorNumber::printerTimeOut);
    // The carriage return already fails, so the line feed is not sent.
    EXPECT_EQ(run.host.printer.bytes, "\r");
}

TEST(PrinterBreak, TextChecksTheBreakKeyFirstLineEndDoesNot) {
    WholeRun run;
    // The break is pending before the line end is printed. That line end goes out whole and leaves
    // the break in place, so the text after it throws before its first byte.
    run.host.pressBreak(0);
    printerEndLine(run.services);
    EXPECT_EQ(run.host.printer.bytes, crLf);
    EXPECT_THROW(printerText(run.services, "x"), NormalEnd);
    EXPECT_EQ(run.host.printer.bytes, crLf);
}

}  // namespace
}  // namespace taxameter::testing
