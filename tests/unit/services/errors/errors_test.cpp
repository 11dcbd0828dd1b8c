// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <set>

#include "meter/service_calls.h"
#include "services/program_end/program_end.h"
#include "services/errors/run_time_error.h"
#include "services/format/checked_arithmetic.h"
#include "services/text/text.h"
#include "support/whole_run.h"

namespace taxameter::testing {
namespace {

// Follows run-time errors from the place where they arise to what the user sees. The first tests
// take the parts singly: the report line, the location number, arithmetic that notes a fault for a
// later check, the text length limit and the start-up checks. The ErrorRuns tests then script a
// whole run on a simulated host, with dialog answers, timed keys and injected failures, and check
// the exit status, the terminal text and that the display was closed.
TEST(ErrorReport, NamesTheNumberAndTheLocationUnlessItIs0) {
    EXPECT_EQ(errorReportLine(57, 61042), "Error 57 at pgm-ctr: 61042");
    EXPECT_EQ(errorReportLine(5, 0), "Error 5");
    EXPECT_EQ(errorReportLine(255, 4294967295U), "Error 255 at pgm-ctr: 4294967295");
}

TEST(ErrorLocations, AreTheFileNumberTimes10000PlusTheLineOfTheCall) {
    EXPECT_EQ(siteLocation({"/home/build/src/meter/results.cpp", 1042}), 61042U);
    EXPECT_EQ(siteLocation({"flow.cpp", 7}), 10007U);
    EXPECT_EQ(siteLocation({"seven_segment.cpp", 9999}), 49999U);
    // A file without a number counts as 0, which leaves the bare line.
    EXPECT_EQ(siteLocation({"src/meter/other.cpp", 7}), 7U);
    EXPECT_EQ(siteLocation({}), 0U);

    // A call made from the meter notes its own line, also when it fails.
    WholeRun run;
    // The + 1 names the line of the call below, so the two statements must stay on adjacent lines.
    const auto line = static_cast<std::uint_least32_t>(__LINE__ + 1);
    EXPECT_THROW(moveCursor(run.meter, 0, 1), RaisedError);
    EXPECT_EQ(run.meter.lastCall.line, line);
    EXPECT_EQ(siteLocation(run.meter.lastCall), line);
}

TEST(CheckedArithmetic, RecordsTheFirstFaultAndGoesOn) {
    struct Case {
        Extended (*operation)(RunTimeError&);
        std::uint8_t pending;
    };
    // The largest single is about 3.403E38 and the largest double about 1.798E308, so 3.4E38 still
    // fits. Division by zero gives 11 even for 0 / 0, while storing a NaN gives 5.
    const Case cases[] = {
        {[](RunTimeError& e) -> Extended { return storeSingle(e, 1e39L); }, 6},
        {[](RunTimeError& e) -> Extended { return storeSingle(e, -3.5e38L); }, 6},
        {[](RunTimeError& e) -> Extended { return storeSingle(e, 3.4e38L); }, 0},
        {[](RunTimeError& e) -> Extended { return storeDouble(e, 1e309L); }, 6},
        {[](RunTimeError& e) -> Extended { return checkedDivide(e, 1, 0); }, 11},
        {[](RunTimeError& e) -> Extended { return checkedDivide(e, 0, 0); }, 11},
        {[](RunTimeError& e) -> Extended {
             return storeSingle(e, std::numeric_limits<Extended>::quiet_NaN());
         }, 5},
        {[](RunTimeError& e) -> Extended { return checkedDivide(e, 69.5L, 3600); }, 0},
    };
    for (const Case& c : cases) {
        RunTimeError errors;
        c.operation(errors);
        EXPECT_EQ(errors.pendingNumber, c.pending);
        if (c.pending == 0) {
            EXPECT_NO_THROW(checkPendingError(errors));
            continue;
        }
        try {
            checkPendingError(errors);
            ADD_FAILURE() << "nothing raised";
        } catch (const RaisedError& raised) {
            EXPECT_EQ(raised.number, c.pending);
        }
        // Raising the fault also clears it, so a later check does not raise it again.
        EXPECT_EQ(errors.pendingNumber, 0);
    }
    RunTimeError errors;
    // The overflow comes second and must not replace the division's 11.
    checkedDivide(errors, 1, 0);
    storeSingle(errors, 1e39L);
    EXPECT_EQ(errors.pendingNumber, 11);
}

TEST(Texts, AResultLongerThan8174BytesIsError15) {
    EXPECT_EQ(joinTexts(std::string(8000, 'a'), std::string(174, 'b')).size(), 8174U);
    try {
        joinTexts(std::string(8000, 'a'), std::string(175, 'b'));
        // Reached only if the 8175-byte text was accepted.
        FAIL();
    } catch (const RaisedError& error) {
        EXPECT_EQ(error.number, 15);
    }
}

TEST(StartUpChecks, OnlyTheMemoryCheckCanFail) {
    EXPECT_EQ(startUpChecks(), std::nullopt);
    // A demand for half the address range cannot be met on any machine, so the memory check has to
    // fail.
    EXPECT_EQ(startUpChecks(std::numeric_limits<std::size_t>::max() / 2), "Program too big");
}

// Whole runs that end with a run-time error: the window closes, the report
// goes to the terminal with a line end, the status is the error number.
struct ErrorRun {
    // Rate and persons are the texts typed into the dialog; number is the expected exit status.
    const char* rate;
    const char* persons;
    int number;
};

TEST(ErrorRuns, AnEnteredValueOrProductBeyondSinglePrecisionIsError6) {
    // 1E39 is too large by itself. In the second case both values fit, and only their product,
    // 1E38 x 10 = 1E39, goes beyond the range. The third shows that a negative value overflows as
    // well.
    const ErrorRun cases[] = {{"1E39", "1", 6}, {"1E38", "10", 6}, {"3", "-1E39", 6}};
    for (const ErrorRun& c : cases) {
        WholeRun run;
        run.answerDialog(0, c.rate, c.persons);
        EXPECT_EQ(run.run(), c.number);
        EXPECT_FALSE(run.host.graphicsOpen);
        // The pattern fixes the file number, 2, but leaves the line open, so edits that move the
        // call do not break the test.
        EXPECT_TRUE(std::regex_match(run.host.terminal, std::regex("Error 6 at pgm-ctr: 2[0-9]{4}\n")))
            << run.host.terminal;
    }
}

TEST(ErrorRuns, AnUnexpectedExceptionIsReportedWithTheDisplayRestored) {
    WholeRun run;
    run.answerDialog(0, "69.50", "1");
    // The failure comes three seconds in, while the graphics window is open, so the run has a
    // display to close before it reports.
    run.host.failUnexpectedly(seconds(3));
    EXPECT_EQ(run.run(), 51);
    EXPECT_FALSE(run.host.graphicsOpen);
    EXPECT_TRUE(std::regex_match(run.host.terminal,
                                 std::regex("taxameter: internal error: the host failed\nError 51 at pgm-ctr: [1-6][0-9]{4}\n")))
        << run.host.terminal;
}

// The window stays after a run-time error and shows the text display: the
// report line in light grey on black and, a row below, that a key closes
// it, nothing else, until a key or the close button.
TEST(ErrorRuns, TheWindowShowsTheReportLineUntilAKeyOrTheCloseButton) {
    for (const bool closeButton : {false, true}) {
        SCOPED_TRACE(closeButton ? "close button" : "a key");
        WholeRun run;
        run.answerDialog(0, "1E39", "1");
        // Keys typed before the error do not close the screen.
        run.host.typeText(0, "abc");
        if (closeButton) {
            run.host.closeWindow(seconds(20));
        } else {
            run.host.pressKey(seconds(20), key(' '));
        }
        EXPECT_EQ(run.run(), 6);
        // The two bounds show that the window waited for the event at 20 seconds and then closed
        // within a second.
        EXPECT_GE(run.host.now(), seconds(20));
        EXPECT_LT(run.host.now(), seconds(21));
        // The report's line number is not known beforehand, so the terminal's text serves as the
        // expected text for the screen and the caption.
        const std::string line = run.host.terminal.substr(0, run.host.terminal.find('\n'));
        EXPECT_TRUE(std::regex_match(line, std::regex("Error 6 at pgm-ctr: 2[0-9]{4}"))) << line;
        const ScreenState shown = presentedScreen(run.host);
        EXPECT_EQ(rowText(shown, 1, 1, 80), line + std::string(80 - line.size(), ' '));
        std::set<std::uint8_t> colours(shown.pixels.begin(), shown.pixels.end());
        EXPECT_EQ(colours, (std::set<std::uint8_t>{0, 7}));
        // The hex escape ends at the t, which is not a hex digit; a letter from a to f there would
        // be taken into it.
        const std::string hint = "Eine Taste schlie\xE1t das Fenster.";
        EXPECT_EQ(rowText(shown, 3, 1, 80), hint + std::string(80 - hint.size(), ' '));
        // Text rows are 16 pixels high: row 1 covers y = 0..15 and row 3 covers y = 32..47.
        // Everything else must be black.
        for (int y = 16; y < 480; ++y) {
            if (y >= 32 && y < 48) continue;
            for (int x = 0; x < 640; ++x) ASSERT_EQ(pixelAt(shown, x, y), 0) << x << "," << y;
        }
        EXPECT_EQ(shown.palette, defaultPalette);
        EXPECT_EQ(run.host.captions.back(), line);
        EXPECT_FALSE(run.host.graphicsOpen);
    }
}

TEST(ErrorRuns, NoDisplayEndsWithError5AndItsReason) {
    WholeRun run;
    run.host.failGraphics = true;
    EXPECT_EQ(run.run(), 5);
    // The reason comes on a line of its own before the report.
    EXPECT_TRUE(std::regex_match(run.host.terminal,
                                 std::regex("taxameter: no display available\nError 5 at pgm-ctr: 1[0-9]{4}\n")))
        << run.host.terminal;
}

// The display's server went away mid-meeting: error 5 after a line saying
// so, as for a display that cannot be opened, through the program's own end.
TEST(ErrorRuns, ALostDisplayEndsWithErrorFive) {
    WholeRun run;
    run.answerDialog(0, "69.50", "1");
    run.host.loseDisplay(seconds(3));
    EXPECT_EQ(run.run(), 5);
    // The loss may be noticed at any call, so the location is left open.
    EXPECT_TRUE(std::regex_match(run.host.terminal, std::regex("taxameter: the connection to the display was lost\n"
                                                                "Error 5 at pgm-ctr: [0-9]+\n")))
        << run.host.terminal;
    EXPECT_FALSE(run.host.graphicsOpen);
}

TEST(ErrorRuns, APrinterFaultEndsWithItsNumberAndKeepsWhatWasSent) {
    WholeRun run;
    run.answerDialog(0, "69.50", "1");
    // These keys, a second apart, take the run from the meter to printing; the printer fault only
    // shows once bytes are sent.
    run.host.pressKey(seconds(5), escapeKey);
    run.host.pressKey(seconds(6), enterKey);
    run.host.pressKey(seconds(7), f2Key);
    run.host.pressKey(seconds(8), key('j'));
    run.host.printer.failFromByte = 10;
    run.host.printer.failStatus = portStatus::ioError;
    EXPECT_EQ(run.run(), 57);
    // The bytes sent up to the fault stay recorded, and the job is still finished exactly once.
    EXPECT_EQ(run.host.printer.bytes.size(), 11U);
    EXPECT_EQ(run.host.printer.finishCalls, 1);
    EXPECT_TRUE(std::regex_match(run.host.terminal, std::regex("taxameter: Printing failed.\nError 57 at pgm-ctr: 6[0-9]{4}\n")))
        << run.host.terminal;
}

}  // namespace
}  // namespace taxameter::testing
