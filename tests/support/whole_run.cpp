// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/whole_run.h"

#include <algorithm>

#include "meter/flow.h"
#include "services/screen/screen.h"
#include "services/screen/font.h"

namespace taxameter::testing {

// Queues the keys of a run on the headless host, plays the meter and reads its picture back as
// text. The key helpers must be called before run(), which plays the meeting to its end and keeps
// the exit status. Afterwards presentedScreen() rebuilds a screen from the last frame, and
// rowText() matches its cells against the font.
GraphicsRun::GraphicsRun(ClockReading start, Time step) : host(start, step), services(host) {
    selectScreenMode(services, 12);
}

void WholeRun::typeLine(Time at, const std::string& text) {
    host.typeText(at, text);
    host.pressKey(at, enterKey);
}

void WholeRun::answerDialog(Time at, const std::string& rate, const std::string& persons) {
    typeLine(at, rate);
    typeLine(at, persons);
    host.pressKey(at, enterKey);
}

void WholeRun::endWithoutPrinting(Time at) {
    host.pressKey(at, escapeKey);
    host.pressKey(at + seconds(1), enterKey);
    host.pressKey(at + seconds(2), escapeKey);
}

int WholeRun::run() {
    status = runMeeting(meter);
    return status;
}

std::string rowText(const ScreenState& screen, int row, int firstColumn, int columns) {
    std::string text;
    for (int column = firstColumn; column < firstColumn + columns; ++column) {
        // Rows and columns count from 1: row 2, column 2 starts at pixel (8, 16).
        const int x0 = (column - 1) * cellWidth;
        const int y0 = (row - 1) * cellHeight;
        char found = '?';
        for (int code = 32; code < 256 && found == '?'; ++code) {
            const auto& glyph = fontGlyphs[static_cast<std::size_t>(code)];
            bool same = true;
            for (int y = 0; y < cellHeight && same; ++y) {
                for (int x = 0; x < cellWidth && same; ++x) {
                    const bool set = (glyph[static_cast<std::size_t>(y)] & (0x80U >> x)) != 0;
                    // Any non-zero pixel counts as set, so the text's colour does not matter, but
                    // text on a non-zero background cannot be read.
                    same = (pixelAt(screen, x0 + x, y0 + y) != 0) == set;
                }
            }
            if (same) found = static_cast<char>(code);
        }
        text.push_back(found);
    }
    return text;
}

ScreenState presentedScreen(const HeadlessPlatform& host) {
    ScreenState screen;
    screen.mode = ScreenMode::graphics640x480;
    // A frame of another size is not copied; the pixels then keep their initial values.
    if (host.lastFrame.size() == screen.pixels.size()) {
        std::copy(host.lastFrame.begin(), host.lastFrame.end(), screen.pixels.begin());
    }
    return screen;
}

}  // namespace taxameter::testing
