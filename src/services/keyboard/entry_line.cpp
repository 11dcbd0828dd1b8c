// SPDX-License-Identifier: GPL-2.0-or-later
// The prompted number entry: an edited line with an inverted-cell cursor.
#include "services/errors/run_time_error.h"
#include "services/format/format.h"
#include "services/keyboard/key_wait.h"
#include "services/keyboard/keyboard.h"
#include "services/screen/screen.h"

namespace taxameter {

namespace {

struct EntryCursor {
    int row = 0;
    int column = 0;
};

// Shows the entry cursor at the text cursor's cell; showing it again at the
// same cell removes it.
EntryCursor showCursor(ScreenState& screen) {
    const EntryCursor cursor{screen.cursorRow, screen.cursorColumn};
    invertCell(screen, cursor.row, cursor.column);
    return cursor;
}

void removeCursor(ScreenState& screen, EntryCursor cursor) { invertCell(screen, cursor.row, cursor.column); }

// One cell back; from column 1 to column 80 of the row above, not past the
// top left corner. A deferred scroll is given up: the cursor goes back onto
// the character that set it.
void stepBack(ScreenState& screen) {
    if (screen.wrapPending) {
        screen.wrapPending = false;
        screen.cursorColumn = textColumns;
        return;
    }
    if (screen.cursorColumn > 1) {
        --screen.cursorColumn;
    } else if (screen.cursorRow > 1) {
        --screen.cursorRow;
        screen.cursorColumn = textColumns;
    }
}

void eraseLastCharacter(Console console) {
    console.keyboard.entry.text.pop_back();
    stepBack(console.screen);
    writeCharacters(console, " ");
    stepBack(console.screen);
}

bool isErase(HostKey key) {
    return key.character == keyCode::backspace || (key.character == 0 && key.scan == scanCode::leftArrow);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

Extended enterNumber(Console console, std::optional<std::string_view> prompt, bool questionMark,
                        bool stayOnLine) {
    ScreenState& screen = console.screen;
    EntryLine& entry = console.keyboard.entry;
    if (prompt) writeCharacters(console, *prompt);
    if (questionMark) {
        writeCharacters(console, "?");
        writeCharacters(console, " ");
    }
    entry.text.clear();
    EntryCursor cursor = showCursor(screen);
    for (;;) {
        const HostKey key = waitForKey(console);
        if (key.character == keyCode::enter) break;
        if (isErase(key)) {
            if (entry.text.empty()) continue;
            removeCursor(screen, cursor);
            eraseLastCharacter(console);
            cursor = showCursor(screen);
        } else if (key.character == keyCode::escape) {
            if (entry.text.empty()) continue;
            removeCursor(screen, cursor);
            while (!entry.text.empty()) eraseLastCharacter(console);
            cursor = showCursor(screen);
        } else {
            if (entry.text.size() >= maxEntryLength) continue;
            entry.text.push_back(static_cast<char>(key.character));
            writeCharacters(console, std::string_view(&entry.text.back(), 1));
            cursor = showCursor(screen);
        }
    }
    removeCursor(screen, cursor);
    if (!stayOnLine) endLine(console);

    std::size_t start = 0;
    while (start < entry.text.size() && isBlank(entry.text[start])) ++start;
    return textToNumber(std::string_view(entry.text).substr(start));
}

}  // namespace taxameter
