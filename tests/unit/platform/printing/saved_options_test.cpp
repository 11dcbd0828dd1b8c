// SPDX-License-Identifier: GPL-2.0-or-later
// The destinations and options saved in lpoptions files, as lp uses them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/printing/cups/saved_options.h"

namespace taxameter {
namespace {

TEST(SavedOptions, LinesOfBothKindsAreRead) {
    // Six lines give three destinations: the comment, the "Dest" without a name and the unknown
    // keyword are passed over. Keywords match in either case, tabs and repeated spaces separate,
    // and a line's trailing space or CR is not part of the options.
    const std::vector<SavedDestination> saved =
        parseSavedDestinations("# a comment\n"
                               "Dest Buero copies=2 sides=two-sided-long-edge\r\n"
                               "default  Buero/zwei\tcopies=4 \n"
                               "Dest\n"
                               "Something else\n"
                               "DEST Flur");
    ASSERT_EQ(saved.size(), 3U);
    EXPECT_FALSE(saved[0].isDefault);
    EXPECT_EQ(saved[0].name, "Buero");
    EXPECT_EQ(saved[0].options, "copies=2 sides=two-sided-long-edge");
    EXPECT_TRUE(saved[1].isDefault);
    EXPECT_EQ(saved[1].name, "Buero/zwei");
    EXPECT_EQ(saved[1].options, "copies=4");
    EXPECT_EQ(saved[2].name, "Flur");
    EXPECT_EQ(saved[2].options, "");
}

TEST(SavedOptions, AFileThatIsNotReadIsNamedAndGivesNothing) {
    std::string problems;
    EXPECT_TRUE(savedDestinationsIn("/", problems).empty());
    EXPECT_EQ(problems, "taxameter: / is a folder, not a file; the printer options saved in it are not used\n");
    // Cleared so that the next check sees only what its own call reports.
    problems.clear();
    EXPECT_TRUE(savedDestinationsIn("/nonexistent/lpoptions", problems).empty());
    EXPECT_EQ(problems, "") << "a missing file is no problem";
}

TEST(SavedOptions, TheDefaultComesFromTheEnvironmentFirstThenTheLastDefaultLine) {
    const std::vector<SavedDestination> saved = parseSavedDestinations("Default Buero\nDest Flur\nDefault Keller\n");
    struct Case {
        const char* lpdest;
        const char* printer;
        std::optional<std::string> chosen;
    };
    // LPDEST goes before PRINTER, and an empty value counts as unset. A PRINTER of "lp" names no
    // destination here, so the file decides, where the later "Default Keller" wins over "Default
    // Buero".
    const std::vector<Case> cases = {
        {nullptr, nullptr, "Keller"}, {"Flur", "Buero", "Flur"}, {"", "Buero", "Buero"},
        {nullptr, "lp", "Keller"},    {nullptr, "", "Keller"},
    };
    for (const Case& c : cases) EXPECT_EQ(savedDefaultDestination(saved, c.lpdest, c.printer), c.chosen);
    EXPECT_EQ(savedDefaultDestination({}, nullptr, nullptr), std::nullopt);
}

TEST(SavedOptions, AnInstanceHasItsQueuesOptionsThenItsOwn) {
    const std::vector<SavedDestination> saved =
        parseSavedDestinations("Dest Buero copies=2\nDest Buero/zwei copies=4\nDefault buero sides=one-sided\n"
                               "Dest Flur copies=9\n");
    EXPECT_EQ(savedOptionsFor(saved, "Buero"), (std::vector<std::string>{"copies=2", "sides=one-sided"}));
    // The order is not that of the file: the line for "buero", matched without regard to case,
    // stands after the instance's line, yet its option comes before copies=4. Both copies entries
    // are kept.
    EXPECT_EQ(savedOptionsFor(saved, "Buero/zwei"),
              (std::vector<std::string>{"copies=2", "sides=one-sided", "copies=4"}));
    EXPECT_TRUE(savedOptionsFor(saved, "Keller").empty());
}

}  // namespace
}  // namespace taxameter
