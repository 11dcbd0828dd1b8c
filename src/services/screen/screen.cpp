// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/screen/screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "services/errors/run_time_error.h"
#include "services/break_key/break_key.h"
#include "services/screen/font.h"

namespace taxameter {

namespace {

// Draws text into the pixel plane and keeps cursor, mode, colours and scrolling in step with it.
// printText checks for a break and picks the starting row, writeCharacters splits the bytes
// between controlCharacter and putCharacter, and drawGlyph paints the cell. In text mode the bytes
// go to the host's terminal instead. The steps share wrapPending, a scroll still owed after a text
// ended in the last column of the scrolling region; it has to be carried out before the next byte
// or dropped by a cursor move.
constexpr std::uint8_t bell = 7;
constexpr std::uint8_t tab = 9;
constexpr std::uint8_t lineFeed = 10;
constexpr std::uint8_t home = 11;
constexpr std::uint8_t formFeed = 12;
constexpr std::uint8_t carriageReturn = 13;
constexpr std::uint8_t cursorRight = 28;
constexpr std::uint8_t cursorLeft = 29;
constexpr std::uint8_t cursorUp = 30;
constexpr std::uint8_t cursorDown = 31;

bool inGraphics(const ScreenState& screen) { return screen.mode == ScreenMode::graphics640x480; }

// The scroll that a row change past row 29 turns into.
void scrollToLastRow(ScreenState& screen) {
    scrollRegion(screen);
    screen.cursorRow = lastScrollingRow;
    screen.cursorColumn = 1;
    // The owed scroll is now done; a flag left set would scroll again before the next character.
    screen.wrapPending = false;
}

// Glyph row bits spread to one byte per pixel: 0xFF where the bit is set.
constexpr std::array<std::uint64_t, 256> glyphRowMasks = [] {
    std::array<std::uint64_t, 256> masks{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        std::array<std::uint8_t, cellWidth> bytes{};
        // The top bit goes to the lowest address, the leftmost pixel: 0x81 gives FF 00 00 00 00 00
        // 00 FF.
        for (int bit = 0; bit < cellWidth; ++bit) bytes[bit] = (bits & (0x80U >> bit)) != 0 ? 0xFF : 0;
        // Keeps the bytes in memory order, so the compare in drawGlyph holds on either byte order.
        // It needs cellWidth to be 8, the size of the integer.
        masks[bits] = std::bit_cast<std::uint64_t>(bytes);
    }
    return masks;
}();

// The read-outs' labels are repainted on every pass, almost always over
// themselves: a row that already shows its glyph bits is left alone after
// one compare of its eight pixels; any other row is written pixel by pixel.
void drawGlyph(ScreenState& screen, std::uint8_t code) {
    const auto& glyph = fontGlyphs[code];
    const int x0 = (screen.cursorColumn - 1) * cellWidth;
    const int y0 = (screen.cursorRow - 1) * cellHeight;
    // Repeats the colour in all eight bytes: 15 gives 0x0F0F0F0F0F0F0F0F. Masked with a glyph row,
    // that is the row as it should stand in the plane.
    const std::uint64_t foreground = 0x0101010101010101ULL * screen.textColour;
    for (int row = 0; row < cellHeight; ++row) {
        const std::uint8_t bits = glyph[static_cast<std::size_t>(row)];
        const std::size_t first = static_cast<std::size_t>(y0 + row) * screenWidth + static_cast<std::size_t>(x0);
        std::uint64_t shown = 0;
        std::memcpy(&shown, screen.pixels.data() + first, sizeof shown);
        if (shown == (glyphRowMasks[bits] & foreground)) continue;
        for (int bit = 0; bit < cellWidth; ++bit) {
            const bool set = (bits & (0x80U >> bit)) != 0;
            // Clear bits are written as index 0, so a glyph replaces what was in its cell instead
            // of being laid over it.
            writePixel(screen, x0 + bit, y0 + row, set ? screen.textColour : 0);
        }
    }
}

// An ordinary character: its glyph, then the cursor one cell on. When the
// cell was in column 80 of row 29 or 30 the region has to scroll; the last
// character of a text defers that scroll.
void putCharacter(ScreenState& screen, std::uint8_t code, bool lastOfText) {
    drawGlyph(screen, code);
    if (++screen.cursorColumn <= textColumns) return;
    screen.cursorColumn = 1;
    if (screen.cursorRow < lastScrollingRow) {
        ++screen.cursorRow;
        return;
    }
    // From row 30 the cursor drops back to row 29: the region scrolls while row 30 keeps its text.
    screen.cursorRow = lastScrollingRow;
    if (lastOfText) {
        // A text that exactly fills the row stays where it is until more output follows.
        screen.wrapPending = true;
    } else {
        scrollRegion(screen);
    }
}

// Runs in graphics mode, after writeCharacters has carried out an owed scroll, so the cursor moves
// here need not look at wrapPending. They stop at the edges and never scroll, and none of them
// leads down into row 30.
void controlCharacter(Console console, std::uint8_t code, bool lastOfText) {
    ScreenState& screen = console.screen;
    switch (code) {
        case bell:
            queueBeep(console.tones);
            break;
        case tab: {
            // Blanks up to the next stop at columns 1, 9, 17 and so on: column 6 takes 3, column 9
            // takes 8. They are drawn, so they erase what they pass over.
            const int blanks = 8 - (screen.cursorColumn - 1) % 8;
            for (int i = 0; i < blanks; ++i) {
                if (screen.wrapPending) scrollToLastRow(screen);
                putCharacter(screen, ' ', lastOfText && i == blanks - 1);
            }
            break;
        }
        // Both codes end a line, so a carriage return followed by a line feed moves down two rows.
        case lineFeed:
        case carriageReturn:
            endLine(console);
            break;
        case home:
            screen.cursorRow = 1;
            screen.cursorColumn = 1;
            break;
        case formFeed:
            clearScreen(screen);
            break;
        case cursorRight:
            if (screen.cursorColumn < textColumns) {
                ++screen.cursorColumn;
            } else if (screen.cursorRow < lastScrollingRow) {
                ++screen.cursorRow;
                screen.cursorColumn = 1;
            }
            break;
        case cursorLeft:
            if (screen.cursorColumn > 1) {
                --screen.cursorColumn;
            } else if (screen.cursorRow > 1) {
                --screen.cursorRow;
                screen.cursorColumn = textColumns;
            }
            break;
        case cursorUp:
            if (screen.cursorRow > 1) --screen.cursorRow;
            break;
        case cursorDown:
            if (screen.cursorRow < lastScrollingRow) ++screen.cursorRow;
            break;
        default:
            break;
    }
}

// Has to list the same codes as the switch in controlCharacter. A code missing here is drawn as a
// glyph; one added only here is swallowed by the default case.
bool isControl(std::uint8_t code) {
    switch (code) {
        case bell: case tab: case lineFeed: case home: case formFeed: case carriageReturn:
        case cursorRight: case cursorLeft: case cursorUp: case cursorDown:
            return true;
        default:
            return false;
    }
}

}  // namespace

void selectScreenMode(Console console, int mode) {
    ScreenState& screen = console.screen;
    if (mode == 12) {
        // Selecting mode 12 again keeps picture, palette and cursor; just the colours, pen and
        // angle below are reset.
        if (!inGraphics(screen)) {
            std::string whyNot;
            if (!console.host.openGraphics(whyNot)) {
                if (!whyNot.empty()) console.host.writeTerminal("taxameter: " + whyNot + "\n");
                // Must not return: the lines below assume an open window.
                raiseError(errorNumber::illegalCall);
            }
            screen.mode = ScreenMode::graphics640x480;
            screen.graphicsUsed = true;
            screen.pixels.fill(0);
            screen.palette = defaultPalette;
            screen.border = 0;
            screen.cursorRow = 1;
            screen.cursorColumn = 1;
            screen.wrapPending = false;
            // The fill bypasses writePixelRun, so the change is recorded by hand. The version goes
            // up first because noteRowsChanged stamps the rows with the current one.
            ++screen.version;
            noteRowsChanged(screen, 0, screenHeight);
        }
        screen.textColour = screen.lineColour = screen.drawColour = 15;
        screen.penX = 320;
        screen.penY = 240;
        screen.drawAngle = 0;
        return;
    }
    if (mode != 0) raiseError(errorNumber::illegalCall);
    // Tests the old mode, so it has to come before the assignment below.
    if (inGraphics(screen)) console.host.closeGraphics();
    screen.mode = ScreenMode::text80x25;
    screen.palette = defaultPalette;
    screen.cursorRow = 1;
    screen.cursorColumn = 1;
    screen.wrapPending = false;
    screen.textColour = screen.lineColour = 7;
    screen.drawAngle = 0;
}

void setColours(ScreenState& screen, std::optional<int> foreground, std::optional<int> background) {
    if (foreground) {
        screen.textColour = screen.lineColour = static_cast<std::uint8_t>(*foreground & 15);
    }
    if (background && inGraphics(screen)) {
        // Starting from the defaults undoes other palette changes too.
        auto palette = defaultPalette;
        palette[0] = static_cast<std::uint8_t>(*background & 63);
        // The meter sets the same background on every pass; only a palette
        // that really differs is a change the host has to present.
        if (palette != screen.palette || screen.border != 0) ++screen.version;
        screen.palette = palette;
        screen.border = 0;
    }
}

void moveCursor(ScreenState& screen, int row, int column) {
    const int rows = inGraphics(screen) ? graphicsRows : textModeRows;
    if (row < 1 || row > rows || column < 1 || column > textColumns) {
        raiseError(errorNumber::illegalCall);
    }
    screen.cursorRow = row;
    screen.cursorColumn = column;
    // Drops an owed scroll: after a text has filled row 29, moving to row 10 leaves the picture
    // where it is.
    screen.wrapPending = false;
}

void printText(Console console, std::string_view text) {
    // Comes before the length test, so printing an empty text still notices the break key.
    checkBreak(console);
    const int length = static_cast<int>(text.size());
    if (length == 0) return;
    ScreenState& screen = console.screen;
    // The sum is the last column the text would use: from column 71, 10 characters end at 80 and
    // fit, 11 do not. A text over 80 fits no row, so it starts here and wraps as it goes.
    if (!screen.wrapPending && screen.cursorColumn + length - 1 > textColumns && length <= textColumns) {
        endLine(console);
    }
    writeCharacters(console, text);
}

void writeCharacters(Console console, std::string_view text) {
    ScreenState& screen = console.screen;
    if (!inGraphics(screen)) {
        console.host.writeTerminal(text);
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, codes from 128 up would otherwise become negative glyph indexes.
        const auto code = static_cast<std::uint8_t>(text[i]);
        const bool last = i + 1 == text.size();
        if (screen.wrapPending) scrollToLastRow(screen);
        if (isControl(code)) {
            controlCharacter(console, code, last);
        } else {
            putCharacter(screen, code, last);
        }
    }
}

void endLine(Console console) {
    ScreenState& screen = console.screen;
    if (!inGraphics(screen)) {
        console.host.writeTerminal("\n");
        return;
    }
    // After a full row 29 this scrolls once and the line end below scrolls again, leaving a blank
    // row, just as a full row higher up does.
    if (screen.wrapPending) scrollToLastRow(screen);
    if (screen.cursorRow >= lastScrollingRow) {
        scrollToLastRow(screen);
    } else {
        ++screen.cursorRow;
        screen.cursorColumn = 1;
    }
}

void clearScreen(ScreenState& screen) {
    if (inGraphics(screen)) {
        // Going through writePixelRun means rows that are already blank cause no new version.
        for (int y = 0; y < screenHeight; ++y) writePixelRun(screen, y, 0, screenWidth - 1, 0);
        screen.penX = 320;
        screen.penY = 240;
    }
    screen.cursorRow = 1;
    screen.cursorColumn = 1;
    screen.wrapPending = false;
}

void scrollRegion(ScreenState& screen) {
    if (!inGraphics(screen)) return;
    std::uint8_t* plane = screen.pixels.data();
    const std::size_t rowBytes = static_cast<std::size_t>(screenWidth) * cellHeight;
    // Source and target overlap, hence memmove. It moves 28 text rows, pixel rows 16 to 463, up by
    // 16; row 30 starts at 464 and is untouched. The cursor is left to the callers.
    std::memmove(plane, plane + rowBytes, rowBytes * (lastScrollingRow - 1));
    ++screen.version;
    noteRowsChanged(screen, 0, (lastScrollingRow - 1) * cellHeight);
    const int firstY = (lastScrollingRow - 1) * cellHeight;
    for (int y = firstY; y < firstY + cellHeight; ++y) writePixelRun(screen, y, 0, screenWidth - 1, 0);
}

// Applying it twice restores the cell, since 15 - (15 - c) is c. Row and column count from 1 and
// are not checked, so the caller must keep them on the grid.
void invertCell(ScreenState& screen, int row, int column) {
    const int x0 = (column - 1) * cellWidth;
    const int y0 = (row - 1) * cellHeight;
    for (int y = y0; y < y0 + cellHeight; ++y) {
        for (int x = x0; x < x0 + cellWidth; ++x) {
            writePixel(screen, x, y, static_cast<std::uint8_t>(15 - pixelAt(screen, x, y)));
        }
    }
}

void setWindowCaption(Console console, std::string_view cp437) { console.host.setCaption(cp437); }

}  // namespace taxameter
