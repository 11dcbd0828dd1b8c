// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/screen/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/headless/headless.h"
#include "services/services.h"
#include "support/whole_run.h"

namespace taxameter::testing {
namespace {

// Writes text and control characters and checks the cursor, the pixels and the version numbers.
// Rows and columns count from 1; a cell is 8 pixels wide and 16 high, on a grid of 80 columns and
// 30 rows. Rows 1 to 29 scroll together, and row 30 stands apart. printText first looks whether
// the text fits the row, while writeCharacters writes from where the cursor stands, so the choice
// between them matters in each test. Some tests paint rows in a colour to follow a scroll.
class Screen : public ::testing::Test, protected GraphicsRun {
protected:
    void printAt(int row, int column, const std::string& text) {
        moveCursor(services.screen, row, column);
        printText(services, text);
    }
    std::pair<int, int> cursor() const { return {services.screen.cursorRow, services.screen.cursorColumn}; }
    std::string row(int r, int column = 1, int count = 80) const { return rowText(services.screen, r, column, count); }
    // Paints a whole text row in one colour, to see where it moves.
    void markRow(int r, std::uint8_t colour) {
        // Text row r covers the pixel rows from (r - 1) * 16 up to r * 16 - 1, so row 2 is 16 to
        // 31.
        for (int y = (r - 1) * 16; y < r * 16; ++y) writePixelRun(services.screen, y, 0, 639, colour);
    }
    // One pixel is enough for a row that markRow has painted in a single colour; on a row with
    // text the answer would depend on the glyph.
    std::uint8_t rowColour(int r) const { return pixelAt(services.screen, 3, (r - 1) * 16 + 5); }
};

TEST_F(Screen, GraphicsModeStartsClearedWithTheDefaultPaletteAndWhiteText) {
    const ScreenState& s = services.screen;
    EXPECT_EQ(s.mode, ScreenMode::graphics640x480);
    EXPECT_EQ(s.palette, defaultPalette);
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    EXPECT_EQ(s.textColour, 15);
    EXPECT_EQ(s.drawColour, 15);
    // The pen starts in the middle of the 640 by 480 picture.
    EXPECT_EQ(s.penX, 320);
    EXPECT_EQ(s.penY, 240);
    EXPECT_TRUE(host.graphicsOpen);
}

// A start cell and a text length, with the cell where the text must begin and the cursor it must
// leave behind.
struct FitCase {
    int row, column, length;
    int firstRow, firstColumn;  // cell of the first character
    int cursorRow, cursorColumn;
};

TEST_F(Screen, PrintTextMovesATextThatWouldNotFitToTheNextRow) {
    // The last column would be column + length - 1. For 37 characters at 44 that is 80, which
    // fits; for 10 at 75 it is 84, so the text moves to row 11. A text of 81 fits no row and
    // therefore stays where it is: 80 characters in row 5 and one in row 6.
    const FitCase cases[] = {
        {28, 44, 37, 28, 44, 29, 1},  // exactly fills the row, no scroll
        {10, 75, 10, 11, 1, 11, 11},  // would not fit: next row first
        {5, 1, 81, 5, 1, 6, 2},       // longer than a row: starts where it is
        {7, 80, 1, 7, 80, 8, 1},
    };
    for (const FitCase& c : cases) {
        clearScreen(services.screen);
        printAt(c.row, c.column, std::string(static_cast<std::size_t>(c.length), 'X'));
        SCOPED_TRACE(::testing::Message() << "length " << c.length << " at " << c.row << "," << c.column);
        EXPECT_EQ(row(c.firstRow, c.firstColumn, 1), "X");
        // The cell to the left must still be blank, or the text began too early. Column 1 has no
        // such cell.
        if (c.firstColumn > 1) {
            EXPECT_EQ(row(c.firstRow, c.firstColumn - 1, 1), " ");
        }
        EXPECT_EQ(cursor(), std::make_pair(c.cursorRow, c.cursorColumn));
        // No case ends in column 80 of row 29, so none may leave a scroll waiting.
        EXPECT_FALSE(services.screen.wrapPending);
    }
}

TEST_F(Screen, AnEmptyTextChangesNothing) {
    moveCursor(services.screen, 3, 80);
    const auto version = services.screen.version;
    printText(services, "");
    EXPECT_EQ(cursor(), std::make_pair(3, 80));
    EXPECT_EQ(services.screen.version, version);
}

// A host's present compares only the rows changed after the version it
// shows: every row that differs from the picture of that version must have
// a later version, and a repaint of what is there gives none.
TEST_F(Screen, EveryRowWhosePixelsChangedHasTheVersionOfItsChange) {
    printAt(3, 10, "12,50 DM");
    ScreenState& s = services.screen;
    // A full copy of the pixels with the version they belong to; the screen goes on changing, so a
    // reference would compare it with itself.
    struct Picture {
        std::array<std::uint8_t, screenWidth * screenHeight> pixels;
        std::uint64_t version;
    };
    const auto take = [&s] { return Picture{s.pixels, s.version}; };
    // Every row that differs is later; with `exact`, no other.
    const auto expectVersionsCover = [&s](const Picture& before, const char* what, bool exact = false) {
        for (int y = 0; y < screenHeight; ++y) {
            const bool differs = !std::equal(before.pixels.begin() + y * screenWidth,
                                             before.pixels.begin() + (y + 1) * screenWidth, s.pixels.begin() + y * screenWidth);
            const bool later = s.rowVersions[static_cast<std::size_t>(y)] > before.version;
            // Without `exact`, a later version on an unchanged row is accepted: after a scroll,
            // for example, a row may look as it did before. A changed row without a later version
            // is a failure in both modes.
            if (differs || exact) {
                EXPECT_EQ(later, differs) << what << ": row " << y;
            }
            // The same rule within a row, which is divided into blocks of versionBlockWidth pixels
            // with a version of their own. The blocks of row y start at index y * versionBlocks.
            for (int b = 0; b < versionBlocks; ++b) {
                const auto at = static_cast<std::ptrdiff_t>(y * screenWidth + b * versionBlockWidth);
                const bool blockDiffers =
                    !std::equal(before.pixels.begin() + at, before.pixels.begin() + at + versionBlockWidth, s.pixels.begin() + at);
                const bool blockLater = s.blockVersions[static_cast<std::size_t>(y * versionBlocks + b)] > before.version;
                if (blockDiffers || exact) {
                    EXPECT_EQ(blockLater, blockDiffers) << what << ": row " << y << ", block " << b;
                }
            }
        }
    };
    auto before = take();
    printAt(3, 10, "12,50 DM");
    expectVersionsCover(before, "the same text over itself", true);
    // The earlier picture still serves, because printing the same text again changed nothing. Only
    // the pixel rows and blocks in which the glyphs of 0 and 1 differ may become later.
    printAt(3, 10, "12,51 DM");
    expectVersionsCover(before, "a digit", true);
    before = take();
    // Eight characters at column 75 would end in column 82, so the text goes to a new row, and
    // below row 29 that means a scroll.
    printAt(29, 75, "abcdefgh");  // scrolls the region
    expectVersionsCover(before, "a scroll");
    before = take();
    clearScreen(s);
    expectVersionsCover(before, "a clear");
}

TEST_F(Screen, ATextEndingInColumn80OfRow29DefersTheScrollToTheNextCharacter) {
    // The coloured row shows whether a scroll has happened: it stays in row 2 until then and is
    // found in row 1 afterwards.
    markRow(2, 9);
    printAt(29, 71, "0123456789");
    EXPECT_TRUE(services.screen.wrapPending);
    EXPECT_EQ(rowColour(2), 9);  // nothing scrolled yet
    EXPECT_EQ(row(29, 71, 10), "0123456789");
    // This character first carries out the waiting scroll and then goes to column 1 of row 29, so
    // the digits move up to row 28.
    writeCharacters(services, "A");
    EXPECT_FALSE(services.screen.wrapPending);
    EXPECT_EQ(rowColour(1), 9);  // row 2 moved up to row 1
    EXPECT_EQ(row(28, 71, 10), "0123456789");
    EXPECT_EQ(row(29, 1, 2), "A ");
    EXPECT_EQ(cursor(), std::make_pair(29, 2));
}

TEST_F(Screen, ATextRunningPastColumn80OfRow29ScrollsAtOnce) {
    moveCursor(services.screen, 29, 79);
    // a and b fill columns 79 and 80, and c forces the scroll within the same text. printText
    // would have moved the three characters together to a new row.
    writeCharacters(services, "abc");  // no fit rule here, as for prompts
    EXPECT_EQ(row(28, 79, 2), "ab");
    EXPECT_EQ(row(29, 1, 1), "c");
    EXPECT_EQ(cursor(), std::make_pair(29, 2));
}

TEST_F(Screen, Row30CanBeWrittenButNeverScrolls) {
    printAt(30, 1, "bottom");
    printAt(30, 79, "xy");  // ends in column 80 of row 30: cursor to row 29, scroll deferred
    EXPECT_TRUE(services.screen.wrapPending);
    EXPECT_EQ(cursor().first, 29);
    endLine(services);  // the deferred scroll, then the scroll of the line end
    // Two scrolls have moved rows 1 to 29, and the text in row 30 is still in place.
    EXPECT_EQ(row(30, 1, 6), "bottom");
    EXPECT_EQ(row(30, 79, 2), "xy");
    EXPECT_EQ(cursor(), std::make_pair(29, 1));
}

TEST_F(Screen, EndLineScrollsOnlyFromRow29AndLeavesRow30Alone) {
    markRow(30, 12);
    markRow(29, 5);
    // The first line end only goes from row 28 to 29. The second has no row to go to and scrolls:
    // colour 5 moves up to row 28, row 29 is emptied to 0, and row 30 keeps its 12.
    moveCursor(services.screen, 28, 10);
    endLine(services);
    EXPECT_EQ(cursor(), std::make_pair(29, 1));
    EXPECT_EQ(rowColour(29), 5);
    endLine(services);
    EXPECT_EQ(cursor(), std::make_pair(29, 1));
    EXPECT_EQ(rowColour(28), 5);
    EXPECT_EQ(rowColour(29), 0);
    EXPECT_EQ(rowColour(30), 12);
}

TEST_F(Screen, ATextEndingInColumn80FollowedByALineEndAdvancesTwoRows) {
    // The full row has already put the cursor at the start of row 6, so the line end goes on from
    // there to row 7.
    printAt(5, 71, "0123456789");
    endLine(services);
    EXPECT_EQ(cursor(), std::make_pair(7, 1));
}

TEST_F(Screen, TabWritesBlanksToTheNextTabColumn) {
    struct TabCase {
        int column, cursorRow, cursorColumn;
    };
    // Tab columns are 8 apart: 1, 9, 17 and so on to 73. A cursor already on one goes to the next,
    // from 9 to 17. From 73 on there is none left in the row, so the blanks run through column 80
    // and the cursor goes to the next row.
    const TabCase cases[] = {{10, 4, 17}, {9, 4, 17}, {1, 4, 9}, {73, 5, 1}, {78, 5, 1}};
    for (const TabCase& c : cases) {
        // The row is filled first, so that the blanks the tab writes can be told from cells it
        // left alone.
        printAt(4, 1, std::string(80, 'X'));
        moveCursor(services.screen, 4, c.column);
        writeCharacters(services, "\t");
        SCOPED_TRACE(c.column);
        EXPECT_EQ(cursor(), std::make_pair(c.cursorRow, c.cursorColumn));
        // The first column that the tab does not blank, which is 81 when the cursor has gone to
        // the next row.
        const int end = c.cursorRow == 4 ? c.cursorColumn : 81;
        EXPECT_EQ(row(4, c.column, end - c.column), std::string(static_cast<std::size_t>(end - c.column), ' '));
        // The cell before the start must be untouched. Column 1 has none before it, so the start
        // cell itself is read there, and that is blank.
        EXPECT_EQ(row(4, c.column - 1 < 1 ? 1 : c.column - 1, 1), c.column > 1 ? "X" : " ");
    }
}

TEST_F(Screen, ControlCharactersMoveTheCursorAsTheirTableSays) {
    struct ControlCase {
        int row, column;
        char code;
        int cursorRow, cursorColumn;
    };
    // Code 11 goes to the top left, 28 to the right, 29 to the left, 30 up and 31 down; 10 and 13
    // both start the next row, and 7 moves nothing. Right and left pass over the row ends, (5,80)
    // to (6,1) and (5,1) to (4,80), but stop in the corners (29,80), (30,80) and (1,1). Down stops
    // at row 29, and row 30 is not left by it either.
    const ControlCase cases[] = {
        {5, 5, 11, 1, 1},    {5, 5, 28, 5, 6},    {5, 80, 28, 6, 1},  {29, 80, 28, 29, 80},
        {30, 80, 28, 30, 80}, {5, 5, 29, 5, 4},   {5, 1, 29, 4, 80},  {1, 1, 29, 1, 1},
        {5, 5, 30, 4, 5},    {1, 5, 30, 1, 5},    {5, 5, 31, 6, 5},   {29, 5, 31, 29, 5},
        {30, 5, 31, 30, 5},  {5, 5, 10, 6, 1},    {5, 5, 13, 6, 1},   {5, 5, 7, 5, 5},
    };
    for (const ControlCase& c : cases) {
        moveCursor(services.screen, c.row, c.column);
        const auto version = services.screen.version;
        writeCharacters(services, std::string(1, c.code));
        SCOPED_TRACE(::testing::Message() << "code " << int(c.code) << " at " << c.row << "," << c.column);
        EXPECT_EQ(cursor(), std::make_pair(c.cursorRow, c.cursorColumn));
        EXPECT_EQ(services.screen.version, version);  // nothing drawn
    }
}

TEST_F(Screen, FormFeedClearsTheScreenAndBackspaceIsAGlyph) {
    printAt(10, 10, "abc");
    writeCharacters(services, "\x0c");
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    EXPECT_EQ(row(10, 10, 3), "   ");
    moveCursor(services.screen, 3, 3);
    // Code 8 erases only in an entry line; written as text, it draws its own character and moves
    // the cursor one column on.
    writeCharacters(services, "\x08");
    EXPECT_EQ(cursor(), std::make_pair(3, 4));
    EXPECT_NE(row(3, 3, 1), " ");
}

TEST_F(Screen, ACharacterReplacesAll128PixelsOfItsCell) {
    // The strip is wider than the cell: column 20 of row 12 covers x from 152 to 159 and y from
    // 176 to 191. The blank must set all of that to 0, whatever the text colour, and leave pixels
    // 151 and 160 as they were.
    for (int y = 176; y < 192; ++y) writePixelRun(services.screen, y, 150, 165, 12);
    setColours(services.screen, 14, std::nullopt);
    printAt(12, 20, " ");
    for (int y = 176; y < 192; ++y) {
        for (int x = 152; x < 160; ++x) ASSERT_EQ(pixelAt(services.screen, x, y), 0);
    }
    EXPECT_EQ(pixelAt(services.screen, 151, 180), 12);
    EXPECT_EQ(pixelAt(services.screen, 160, 180), 12);
}

TEST_F(Screen, ABackgroundColourRemapsIndex0WithoutTouchingPixels) {
    printAt(3, 3, "Text");
    const auto before = services.screen.pixels;
    setColours(services.screen, 15, 4);
    // The change shows without any redrawing, since pixels hold indexes into the palette. Entries
    // 1 to 15 must stay as they were, or text already on screen would change colour too.
    EXPECT_EQ(services.screen.pixels, before);
    EXPECT_EQ(services.screen.palette[0], 4);
    for (int i = 1; i < 16; ++i) EXPECT_EQ(services.screen.palette[i], defaultPalette[i]);
    setColours(services.screen, std::nullopt, 64 + 2);  // masked to 6 bits
    EXPECT_EQ(services.screen.palette[0], 2);
}

TEST_F(Screen, ColourArgumentsKeepTheirLowFourBits) {
    // 144 is 9 * 16 and leaves 0; 31 is 16 + 15 and leaves 15. The text and line colours follow
    // the argument, while the draw colour keeps its starting value.
    const std::pair<int, int> cases[] = {{144, 0}, {16, 0}, {31, 15}, {2, 2}};
    for (const auto& [argument, colour] : cases) {
        setColours(services.screen, argument, std::nullopt);
        EXPECT_EQ(services.screen.textColour, colour);
        EXPECT_EQ(services.screen.lineColour, colour);
        EXPECT_EQ(services.screen.drawColour, 15);
    }
}

TEST_F(Screen, CursorPositionsOutsideTheGridAreError5) {
    // Row 30 can be chosen directly, although line ends and the down code do not lead into it.
    moveCursor(services.screen, 30, 1);
    EXPECT_EQ(cursor(), std::make_pair(30, 1));
    const std::pair<int, int> bad[] = {{31, 1}, {0, 1}, {1, 0}, {1, 81}};
    for (const auto& [r, c] : bad) {
        try {
            moveCursor(services.screen, r, c);
            // Reached only if no error was raised; the loop then goes on, so the remaining
            // positions are still tried.
            ADD_FAILURE() << r << "," << c << " accepted";
        } catch (const RaisedError& error) {
            EXPECT_EQ(error.number, 5);
        }
    }
}

TEST_F(Screen, TextModeWritesToTheTerminalAndClosesTheWindow) {
    selectScreenMode(services, 0);
    EXPECT_FALSE(host.graphicsOpen);
    // In text mode this must add nothing to the terminal, as the comparison with its whole output
    // shows.
    clearScreen(services.screen);
    writeCharacters(services, "Error 5");
    endLine(services);
    EXPECT_EQ(host.terminal, "Error 5\n");
}

// This test builds its own host and services, because the fixture's run already starts in graphics
// mode and the refusal has to be set up first. The caller gets only the error number; the reason
// goes to the terminal as a line of text.
TEST(ScreenWithoutDisplay, Mode12OnAHostWithoutDisplayIsError5WithAReason) {
    HeadlessPlatform host;
    host.failGraphics = true;
    Services services(host);
    try {
        selectScreenMode(services, 12);
        FAIL();
    } catch (const RaisedError& error) {
        EXPECT_EQ(error.number, 5);
    }
    EXPECT_EQ(host.terminal, "taxameter: no display available\n");
}

}  // namespace
}  // namespace taxameter::testing
