// SPDX-License-Identifier: GPL-2.0-or-later
// The entry dialog as the user meets it: what is stored and what stays on
// the screen.
#include <gtest/gtest.h>

#include "support/whole_run.h"

namespace taxameter::testing {
namespace {

struct Dialog : WholeRun {
    Dialog(const char* rate, const char* persons) {
        answerDialog(0, rate, persons);
        endWithoutPrinting(seconds(2));
    }
    // The screen as the results phase showed it.
    std::string row(int r, int column, int count) { return rowText(presentedScreen(host), r, column, count); }
};

TEST(EntryDialog, StoresTheAnswersAsTheyConvert) {
    const std::tuple<const char*, const char*, float, float> cases[] = {
        {"69.50", "1", 69.5F, 1}, {"69,50", "3", 69, 3},   {"0.001", "1", 0.001F, 1},
        {"-20", "2.5", -20, 2.5F}, {"36", "", 36, 0},       {"36", "abc", 36, 0},
    };
    for (const auto& [rate, persons, storedRate, storedPersons] : cases) {
        Dialog run(rate, persons);
        EXPECT_EQ(run.run(), 0);
        EXPECT_EQ(run.meter.state.ratePerPerson, storedRate) << rate;
        EXPECT_EQ(run.meter.state.persons, storedPersons) << persons;
    }
}

TEST(EntryDialog, TheConfirmationLinesShowTheValuesThroughTheirTemplates) {
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"69.50", "1", "Stundensatz pro Person =   69.50 DM", "Anzahl der Personen    =    1      "},
        {"0.001", "2.5", "Stundensatz pro Person =    0.00 DM", "Anzahl der Personen    =    3      "},
        {"12345", "-3", "Stundensatz pro Person = %12345.00 DM", "Anzahl der Personen    =   -3      "},
    };
    for (const auto& [rate, persons, rateLine, personsLine] : cases) {
        Dialog run(rate, persons);
        run.run();
        const std::string expectedRate = rateLine;
        EXPECT_EQ(run.row(19, 10, static_cast<int>(expectedRate.size())), expectedRate);
        EXPECT_EQ(run.row(20, 10, 35), personsLine);
        // The questions are gone: rows 7 and 8 blank from column 8 to 75,
        // row 9 to column 54.
        EXPECT_EQ(run.row(7, 8, 68), std::string(68, ' '));
        EXPECT_EQ(run.row(8, 8, 68), std::string(68, ' '));
        EXPECT_EQ(run.row(9, 8, 47), std::string(47, ' '));
    }
}

TEST(EntryDialog, TheQuestionsStandAtRows7And8WithTheHintAtRow9) {
    WholeRun run;
    run.typeLine(0, "0");
    run.typeLine(0, "1");
    run.host.closeWindow(seconds(5));  // while waiting for the key after the hint
    run.run();
    const ScreenState screen = presentedScreen(run.host);
    EXPECT_EQ(rowText(screen, 7, 8, 27), "Stundensatz [z.B.: 69.50] 0");
    EXPECT_EQ(rowText(screen, 8, 8, 49), "Wieviel Personen nehmen an der Sitzung teil  >? 1");
    EXPECT_EQ(rowText(screen, 9, 8, 47), "Eingabetaste startet die Konferenz-Berechnung !");
}

}  // namespace
}  // namespace taxameter::testing
