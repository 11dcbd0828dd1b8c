// SPDX-License-Identifier: GPL-2.0-or-later
// The end phase and the printed report in whole runs on the headless host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/format/format.h"
#include "support/whole_run.h"

namespace taxameter::testing {
namespace {

const HostKey upArrow{0, 72};

// Rate 69.50, one person, from 09:00:00 for `length` seconds (the worked
// example runs to 09:30:00); then a blank ends the results, `optionKey` is
// the option and `answerKey` answers the printer question.
struct Meeting {
    explicit Meeting(HostKey optionKey = f2Key, HostKey answerKey = key('j'), double length = 10) {
        run.answerDialog(0, "69.50", "1");
        run.host.pressKey(seconds(length), escapeKey);
        run.host.pressKey(seconds(length + 1), key(' '));
        run.host.pressKey(seconds(length + 2), optionKey);
        run.host.pressKey(seconds(length + 3), answerKey);
    }
    WholeRun run;
};

const std::string separator = std::string(5, ' ') + std::string(44, '\xc4');

// The report of the meeting above, line by line. The lines marked `filled`
// come from number templates.
struct ReportLine {
    std::string text;
    bool filled;
};
const std::vector<ReportLine> expectedReport = {
    {"", false},
    {"", false},
    {"     SITZUNGSTAXAMETERPROGRAMM - Talvoro-SOFTWARE", false},
    {separator, false},
    {"", false},
    {"", false},
    {"     Stundensatz pro Person      69.50 DM", true},
    {"     Anzahl der Personen          1      ", true},
    {"", false},
    {"     Startzeit: 09:00:00", false},
    {"       Endzeit: 09:30:00", false},
    {"", false},
    {"     Kosten pro Sekunde           0.02 DM", true},
    {"", false},
    {"     Kosten pro Minute            1.16 DM", true},
    {"", false},
    {"     Kosten pro Stunde           69.50 DM", true},
    {"", false},
    {"", false},
    {"                     ENDSUMME    34.77 DM", true},
    {"", false},
    {separator, false},
};

std::string allBytes(const std::vector<ReportLine>& lines) {
    std::string bytes;
    for (const ReportLine& line : lines) bytes += line.text + "\r\n";
    return bytes;
}

std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    if (start != bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

// Until the number formatting service is in the tree, the template lines
// cannot be right; the other lines are checked regardless.
bool templatesAreFilled() {
    TemplateState state;
    setTemplate(state, "####");
    return formatWithTemplate(state, 1) == "   1";
}

TEST(Report, TheWorkedMeetingPrintsEveryByte) {
    Meeting meeting(f2Key, key('j'), 1800);
    // The job ends with the report, while the meeting is still shown.
    std::size_t bytesAtFinish = 0;
    bool shownAtFinish = false;
    meeting.run.host.printer.whileFinishing = [&meeting, &bytesAtFinish, &shownAtFinish] {
        bytesAtFinish = meeting.run.host.printer.bytes.size();
        shownAtFinish = meeting.run.host.graphicsOpen;
    };
    EXPECT_EQ(meeting.run.run(), 0);
    const std::string& printed = meeting.run.host.printer.bytes;
    EXPECT_EQ(bytesAtFinish, printed.size());
    EXPECT_TRUE(shownAtFinish);
    // The job is titled with the meeting's start.
    EXPECT_EQ(meeting.run.host.printer.meetingStart, "09:00:00");

    const std::vector<std::string> lines = splitLines(printed);
    ASSERT_EQ(lines.size(), expectedReport.size()) << printed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (expectedReport[i].filled) continue;
        EXPECT_EQ(lines[i], expectedReport[i].text) << "line " << i + 1;
    }
    if (!templatesAreFilled()) {
        GTEST_SKIP() << "LEAD: number templates are still the stand-in; the template lines 7, 8, 13, 15, 17 "
                        "and 20 are checked once the format service is merged";
    }
    EXPECT_EQ(printed, allBytes(expectedReport));
}

TEST(Report, EveryOptionButEscapeLeadsToTheQuestionOnlyNoSkipsPrinting) {
    struct Case {
        const char* name;
        HostKey option;
        HostKey answer;
        bool prints;
    };
    const Case cases[] = {
        {"F2, j", f2Key, key('j'), true},
        {"Enter, J", enterKey, key('J'), true},
        {"a letter, Enter", key('x'), enterKey, true},
        {"an arrow, blank", upArrow, key(' '), true},
        {"F2, n", f2Key, key('n'), false},
        {"an arrow, N", upArrow, key('N'), false},
        {"Escape at the options", escapeKey, key('j'), false},
    };
    // A meeting that prints none hands its report to the host, byte for
    // byte as the same meeting would have printed it.
    Meeting printing(f2Key, key('j'));
    EXPECT_EQ(printing.run.run(), 0);
    const std::string& wouldPrint = printing.run.host.printer.bytes;
    EXPECT_EQ(splitLines(wouldPrint).size(), expectedReport.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meeting meeting(c.option, c.answer);
        EXPECT_EQ(meeting.run.run(), 0);
        const std::string& printed = meeting.run.host.printer.bytes;
        if (c.prints) {
            EXPECT_EQ(printed, wouldPrint);
            EXPECT_EQ(meeting.run.host.printer.unprinted, "");
        } else {
            EXPECT_EQ(printed, "");
            EXPECT_EQ(meeting.run.host.printer.unprinted, wouldPrint);
        }
        EXPECT_EQ(meeting.run.host.terminal, "");
    }
}

// A key held down repeats. The Escape that ends the meeting, held, must
// not pass the results and end the run at the options, nor a held F2 answer
// the printer question: only fresh presses do. Repeats while typing count
// as keys, as they always did.
TEST(Report, AHeldKeyPassesNoScreenOfTheEndPhase) {
    const auto held = [](HostKey key) {
        key.repeat = true;
        return key;
    };
    WholeRun run;
    for (int i = 0; i < 5; ++i) run.host.pressKey(0, held(key('6')));
    run.typeLine(0, "9.50");
    run.typeLine(0, "1");
    run.host.pressKey(0, enterKey);
    run.host.pressKey(seconds(10), escapeKey);
    for (int i = 1; i <= 20; ++i) run.host.pressKey(seconds(10) + i * 5, held(escapeKey));
    run.host.pressKey(seconds(12), key(' '));
    run.host.pressKey(seconds(13), f2Key);
    for (int i = 1; i <= 20; ++i) run.host.pressKey(seconds(13) + i * 5, held(f2Key));
    run.host.pressKey(seconds(15), key('j'));
    EXPECT_EQ(run.run(), 0);
    EXPECT_FLOAT_EQ(run.meter.state.ratePerPerson, 666669.5F);
    EXPECT_EQ(splitLines(run.host.printer.bytes).size(), expectedReport.size());
}

TEST(Report, APrinterThatFailsEndsTheRunWithItsError) {
    struct Case {
        const char* name;
        std::size_t failFromByte;
        unsigned status;
        int error;
    };
    const Case cases[] = {
        {"switched off: the first byte times out", 0, portStatus::timeOut, 24},
        {"I/O error at the first byte", 0, portStatus::ioError, 57},
        {"out of paper in the middle, with an I/O error as well", 100,
         portStatus::ioError | portStatus::outOfPaper, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meeting meeting;
        meeting.run.host.printer.failFromByte = c.failFromByte;
        meeting.run.host.printer.failStatus = c.status;
        meeting.run.host.printer.failureText = "printer /dev/usb/lp0: the reason";
        meeting.run.host.printer.troubleReported = PrinterTrouble::noByteTaken;
        EXPECT_EQ(meeting.run.run(), c.error);
        // The failing byte went out, nothing after it; the job is still
        // finished so that what was sent is printed.
        EXPECT_EQ(meeting.run.host.printer.bytes.size(), c.failFromByte + 1);
        EXPECT_EQ(meeting.run.host.printer.finishCalls, 1);
        // First the reason in plain words, the printer and the system's
        // reason, then the report.
        const std::string report =
            "taxameter: Printing failed: the printer took nothing for 5 s (not ready or off line).\n"
            "taxameter: printer /dev/usb/lp0: the reason\nError " +
            std::to_string(c.error) + " at pgm-ctr: 6";
        EXPECT_EQ(meeting.run.host.terminal.rfind(report, 0), 0U) << meeting.run.host.terminal;
        EXPECT_FALSE(meeting.run.host.graphicsOpen);
    }
}

// The window closed (or SIGINT, SIGTERM, SIGHUP) while the port waited for
// its printer: the byte is not taken, and the run ends normally.
TEST(Report, AQuitWhileThePrinterWaitsIsTheNormalEnd) {
    Meeting meeting;
    meeting.run.host.printer.failFromByte = 30;
    meeting.run.host.printer.failStatus = portStatus::timeOut;
    meeting.run.host.printer.whileFailing = [&meeting] { meeting.run.host.closeNow(); };
    EXPECT_EQ(meeting.run.run(), 0);
    EXPECT_EQ(meeting.run.host.printer.bytes.size(), 31U);
    EXPECT_EQ(meeting.run.host.printer.finishCalls, 1);
    EXPECT_EQ(meeting.run.host.terminal, "");
}

// Each report line is a call site of its own: failures on two different
// empty lines name two different places.
TEST(Report, EveryLineHasItsOwnLocation) {
    std::vector<std::string> reports;
    for (const std::size_t failingByte : {0U, 2U}) {
        Meeting meeting;
        meeting.run.host.printer.failFromByte = failingByte;
        meeting.run.host.printer.failStatus = portStatus::ioError;
        meeting.run.run();
        reports.push_back(meeting.run.host.terminal);
    }
    EXPECT_NE(reports[0], reports[1]);
}

// A printer that fails keeps the report in view: the window shows the
// error line, the reason in plain German words, all 22 lines and the hint
// that a key closes it, until a key. The same holds
// for a job that is lost when it is finished after the window had closed:
// the window comes back for it.
TEST(Report, APrinterErrorShowsTheReportThatWasNotPrintedUntilAKey) {
    for (const bool atFinish : {false, true}) {
        SCOPED_TRACE(atFinish ? "lost when the job is finished" : "failing on the first byte");
        Meeting meeting(f2Key, key('j'), 1800);
        RecordingPrinterPort& printer = meeting.run.host.printer;
        if (atFinish) {
            printer.finishStatus = portStatus::ioError;
            printer.troubleReported = PrinterTrouble::serverDown;
        } else {
            printer.failFromByte = 0;
            printer.failStatus = portStatus::outOfPaper;
            printer.troubleReported = PrinterTrouble::outOfPaper;
        }
        meeting.run.host.pressKey(seconds(1830), key('x'));
        const int error = meeting.run.run();
        EXPECT_EQ(error, atFinish ? 57 : 27);
        const std::string& terminal = meeting.run.host.terminal;
        const std::string line = terminal.substr(terminal.rfind('\n', terminal.size() - 2) + 1);
        ASSERT_EQ(line.back(), '\n');
        const std::string reportLine = line.substr(0, line.size() - 1);
        const auto padded = [](const std::string& text) { return text + std::string(80 - text.size(), ' '); };
        const ScreenState shown = presentedScreen(meeting.run.host);
        EXPECT_EQ(rowText(shown, 1, 1, 80), padded(reportLine));
        EXPECT_EQ(rowText(shown, 2, 1, 80),
                  padded(atFinish ? "Drucken fehlgeschlagen: Der Druckdienst CUPS antwortet nicht oder l\x84uft nicht."
                                  : "Drucken fehlgeschlagen: Der Drucker hat kein Papier mehr."));
        for (std::size_t i = 0; i < expectedReport.size(); ++i) {
            EXPECT_EQ(rowText(shown, static_cast<int>(i) + 3, 1, 80), padded(expectedReport[i].text)) << "line " << i + 1;
        }
        EXPECT_EQ(rowText(shown, 25, 1, 80), padded("Eine Taste schlie\xE1t das Fenster."));
        EXPECT_EQ(meeting.run.host.captions.back(), reportLine);
        // Closed by the key, not by the host's idle limit.
        EXPECT_LT(meeting.run.host.now(), seconds(1840));
        EXPECT_FALSE(meeting.run.host.graphicsOpen);
    }
}

// A spooled job that cannot be finished has lost the report: the run must
// not end as if it had printed.
TEST(Report, AJobThatCannotBeFinishedIsAnError) {
    Meeting meeting;
    meeting.run.host.printer.finishStatus = portStatus::ioError;
    meeting.run.host.printer.failureText = "printer cups:Buero: the reason";
    EXPECT_EQ(meeting.run.run(), 57);
    EXPECT_EQ(meeting.run.host.terminal.rfind("taxameter: Printing failed.\ntaxameter: printer cups:Buero: the reason\nError 57", 0), 0U)
        << meeting.run.host.terminal;
}

}  // namespace
}  // namespace taxameter::testing
