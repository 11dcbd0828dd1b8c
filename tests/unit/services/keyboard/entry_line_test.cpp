// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "services/keyboard/keyboard.h"
#include "services/screen/screen.h"
#include "support/whole_run.h"

namespace taxameter::testing {
namespace {

// Queues key presses on the host, runs enterNumber to its end and then checks the number, the
// stored line and the characters on screen. Keys have to be queued before enter() is called, since
// the call returns only after Enter or a break. Each test begins with the cursor at row 7, column
// 8, which is where row7(8, ...) looks for the typing.
class EntryLineTest : public ::testing::Test, protected GraphicsRun {
protected:
    EntryLineTest() { moveCursor(services.screen, 7, 8); }
    Extended enter(std::optional<std::string_view> prompt = std::nullopt, bool questionMark = false) {
        return enterNumber(services, prompt, questionMark, false);
    }
    std::string row7(int column, int count) const { return rowText(services.screen, 7, column, count); }
};

TEST_F(EntryLineTest, TypedTextBecomesItsNumber) {
    const std::pair<const char*, Extended> cases[] = {
        {"69.50", 69.5L}, {"69,50", 69.0L}, {"  12", 12.0L}, {"12abc", 12.0L},
        {"abc", 0.0L},    {"", 0.0L},       {"-5", -5.0L},   {"1E2", 100.0L},
    };
    for (const auto& [typed, value] : cases) {
        // One host serves all cases and its clock may have moved on, so the keys are queued for
        // its present time and not for 0.
        host.typeText(host.now(), typed);
        host.pressKey(host.now(), enterKey);
        EXPECT_EQ(enter(), value) << '"' << typed << '"';
    }
}

TEST_F(EntryLineTest, BackspaceReplacesTheLastCharacterOnScreenAndInTheLine) {
    host.typeText(0, "123");
    host.pressKey(0, HostKey{8, 14});
    host.typeText(0, "4");
    host.pressKey(0, enterKey);
    EXPECT_EQ(enter(), 124.0L);
    EXPECT_EQ(services.keyboard.entry.text, "124");
    // The 4 has taken the cell of the erased 3, and the blank behind it shows that nothing else is
    // left over.
    EXPECT_EQ(row7(8, 4), "124 ");
    EXPECT_EQ(services.screen.cursorRow, 8);  // the line was ended
}

TEST_F(EntryLineTest, LeftArrowErasesLikeBackspaceAndIsIgnoredOnAnEmptyLine) {
    // If this key were stored as character 0, as F1 is, the line would read as 0 and not as 7.
    host.pressExtended(0, scanCode::leftArrow);
    host.typeText(0, "78");
    host.pressExtended(0, scanCode::leftArrow);
    host.pressKey(0, enterKey);
    EXPECT_EQ(enter(), 7.0L);
}

TEST_F(EntryLineTest, EscapeErasesTheWholeLine) {
    host.typeText(0, "999");
    host.pressKey(0, escapeKey);
    host.typeText(0, "5");
    host.pressKey(0, enterKey);
    EXPECT_EQ(enter(), 5.0L);
    // All three nines must be gone: the 5 covers the first, and blanks stand where the others
    // were.
    EXPECT_EQ(row7(8, 4), "5   ");
}

TEST_F(EntryLineTest, TheLineKeepsAtMost255Characters) {
    // Five characters too many: they are dropped, and Enter still ends the line.
    host.typeText(0, std::string(260, '1'));
    host.pressKey(0, enterKey);
    enter();
    EXPECT_EQ(services.keyboard.entry.text, std::string(255, '1'));
}

TEST_F(EntryLineTest, AnExtendedKeyPutsCharacter0IntoTheLine) {
    host.pressExtended(0, scanCode::f1);
    host.typeText(0, "5");
    host.pressKey(0, enterKey);
    // The character 0 comes first and is no part of a number, so reading ends before the 5.
    EXPECT_EQ(enter(), 0.0L);
    // The literal is split because "\05" would be a single octal escape, and the length is given
    // because the text contains a zero byte.
    EXPECT_EQ(services.keyboard.entry.text, std::string("\0" "5", 2));
}

TEST_F(EntryLineTest, ThePromptAndQuestionMarkComeBeforeTheTyping) {
    host.typeText(0, "3");
    host.pressKey(0, enterKey);
    enter("Wieviel Personen nehmen an der Sitzung teil  >", true);
    EXPECT_EQ(row7(8, 46), "Wieviel Personen nehmen an der Sitzung teil  >");
    // The prompt has 46 characters and fills columns 8 to 53, so the question mark, its blank and
    // the typing start at column 54.
    EXPECT_EQ(row7(54, 3), "? 3");
}

TEST_F(EntryLineTest, TheEntryCursorInvertsItsCellWhileWaitingAndIsGoneAfterEnter) {
    host.pressKey(seconds(1), enterKey);
    const auto before = services.screen.pixels;
    bool sawCursor = false;
    // The cursor is shown while the entry waits: look at the frame presented then.
    enter();
    // This index is the top left pixel of row 7, column 8: 6 rows of 16 lines down and 7 cells of
    // 8 pixels across. The cell was empty, so its colour 0 shows inverted as 15.
    sawCursor = !host.lastFrame.empty() && host.lastFrame[(6 * 16) * 640 + 7 * 8] == 15;
    EXPECT_TRUE(sawCursor);
    EXPECT_EQ(services.screen.pixels, before);
}

TEST_F(EntryLineTest, TheBreakKeyEndsTheEntryAtOnce) {
    host.typeText(0, "12");
    host.pressBreak(seconds(1));
    EXPECT_THROW(enter(), NormalEnd);
}

}  // namespace
}  // namespace taxameter::testing
