// SPDX-License-Identifier: GPL-2.0-or-later
// The two seven-segment read-outs: the clock in the status panel and the
// amount inside the amount box. Both are redrawn completely on every pass,
// each segment once in its final colour and never cleared first, so a digit
// changes without flicker. Where the read-out's rows have not changed since
// it was drawn, a pass paints only what would come out differently: nothing
// for the same digits, else the digits that changed and the last one (with
// the amount's labels after it), whose drawing leaves the pen, colours and
// cursor as the whole read-out's does.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "meter/flow.h"
#include "meter/service_calls.h"

namespace taxameter {

namespace {

// Digit values 0 to 9, and 10 for a position with no segment lit.
constexpr int blankDigit = 10;

// Character k of a pattern is '1' when segment k is lit. Segments: 1 upper
// left, 2 top, 3 upper right, 4 middle, 5 lower left, 6 lower right,
// 7 bottom. The 6 has no top bar and the 9 has a bottom bar.
constexpr std::array<std::string_view, 11> digitPatterns = {
    "1110111", "0010010", "0111101", "0111011", "1011010", "1101011",
    "1001111", "0110010", "1111111", "1111011", "0000000",
};

// Offsets from the digit's top left corner within its 23 x 23 cell. The
// verticals are boxes 2 wide and 11 high, the horizontals lines 17 long.
struct Segment {
    int number;
    bool filledBox;
    int x1, y1, x2, y2;
};
constexpr std::array<Segment, 7> segmentsInDrawingOrder = {{
    {1, true, 0, 0, 1, 10},
    {5, true, 0, 12, 1, 22},
    {2, false, 3, 0, 19, 0},
    {4, false, 3, 11, 19, 11},
    {7, false, 3, 22, 19, 22},
    {3, true, 21, 0, 22, 10},
    {6, true, 21, 12, 22, 22},
}};

// Intended: the draw service keeps the low four bits, so unlit segments are
// painted in colour 0, whatever the background shows.
constexpr int unlitColour = 144;

// A read-out's digits stand `step` apart from (x0, y0); its drawing, labels
// included, touches only the rows firstRow to lastRow.
struct ReadOut {
    int x0, y0;
    int step;
    int lit;
    int firstRow, lastRow;
};
constexpr int digitCellHeight = 23;
constexpr ReadOut clockReadOut{355, 435, 28, 15, 435, 435 + digitCellHeight - 1};
// The labels stand in text row 12, pixel rows 176 to 191.
constexpr ReadOut amountReadOut{125, 164, 38, 14, 164, 191};

// Which character of the time of day each clock position shows; 0 for the
// blank positions where the colons would be.
constexpr std::array<std::size_t, 8> clockCharacters = {1, 2, 0, 4, 5, 0, 7, 8};

constexpr std::size_t amountPositions = 6;
constexpr int labelColour = 14;
struct Label {
    int row, column;
    std::string_view text;
};
constexpr std::array<Label, 2> amountLabels = {{{12, 11, "DM"}, {12, 34, ","}}};

// Characters `start` (from 1) onwards, at most `count`, stopping at the end.
Text midText(const Text& text, std::size_t start, std::size_t count) {
    return start > text.size() ? Text() : text.substr(start - 1, count);
}

// The value of character k of a text; a position beyond its end gives 0.
float characterValue(const Text& text, std::size_t k) {
    return static_cast<float>(textToNumber(midText(text, k, 1)));
}

void drawDigit(Meter& meter, const ReadOut& readOut, int x0, float value) {
    const std::string_view pattern = digitPatterns[static_cast<std::size_t>(value)];
    // Both colours are made once per digit: building the optional anew for
    // each segment stored it in two halves and then read it back whole,
    // which stalled every call.
    const std::optional<int> litColour = readOut.lit;
    const std::optional<int> unlit = unlitColour;
    for (const Segment& segment : segmentsInDrawingOrder) {
        const bool lit = pattern[static_cast<std::size_t>(segment.number - 1)] == '1';
        const std::optional<int> colour = lit ? litColour : unlit;
        const auto x1 = static_cast<float>(x0 + segment.x1);
        const auto y1 = static_cast<float>(readOut.y0 + segment.y1);
        const auto x2 = static_cast<float>(x0 + segment.x2);
        const auto y2 = static_cast<float>(readOut.y0 + segment.y2);
        if (segment.filledBox) {
            drawFilledBox(meter, x1, y1, x2, y2, colour);
        } else {
            drawLine(meter, x1, y1, x2, y2, colour);
        }
    }
}

// The total's text as numberToText writes it: a sign character, digits
// with or without a point, perhaps an exponent. The read-out shows four
// integer digits and two decimals of its magnitude, further decimals cut:
//   " .01930556" -> "000001", " 7.5" -> "000750", "-3.25" -> "000325",
//   " 12" -> "001200" (a whole number),
//   " 1.5E+2" -> "015000", " 2.777778E-9" -> "000000" (exponent form),
//   " 10000", " 12345.6", " 1E+15" -> "999999" (the display's full scale).
Text amountDigitsOf(const Text& totalText) {
    std::string digits;
    int point = 0;  // digits before the point
    bool seenPoint = false;
    std::size_t k = 1;
    for (; k < totalText.size(); ++k) {
        const char c = totalText[k];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            // Leading zeros say nothing about the integer digits.
            if (c == '0' && digits.empty() && !seenPoint) continue;
            digits += c;
            if (!seenPoint) ++point;
        } else {
            break;
        }
    }
    if (k < totalText.size() && totalText[k] == 'E') point += static_cast<int>(textToNumber(midText(totalText, k + 2, 5)));
    if (point > 4 && digits.find_first_not_of('0') != std::string::npos) return Text(amountPositions, '9');
    Text shown;
    for (int position = point - 4; position < point + 2; ++position) {
        const bool inDigits = position >= 0 && position < static_cast<int>(digits.size());
        shown += inDigits ? digits[static_cast<std::size_t>(position)] : '0';
    }
    return shown;
}

void writeAmountLabels(Meter& meter) {
    Services& s = meter.services;
    setColours(s.screen, labelColour, std::nullopt);
    for (const Label& label : amountLabels) {
        moveCursor(meter, label.row, label.column);
        printText(meter, label.text);
        endLine(s);
    }
}

// What drawing a read-out leaves besides pixels, between the screen and a
// read-out's memory, either way.
template <typename From, typename To>
void copyWhatDrawingLeaves(const From& from, To& to) {
    to.textColour = from.textColour;
    to.lineColour = from.lineColour;
    to.penX = from.penX;
    to.penY = from.penY;
    to.cursorRow = from.cursorRow;
    to.cursorColumn = from.cursorColumn;
    to.wrapPending = from.wrapPending;
}

// How much of a read-out a pass must paint to leave what drawing all of it
// would.
enum class Repaint { none, changedDigits, all };

// `none` when drawing `digits` would write only what the screen shows (the
// same digits as last time, and no change to the read-out's rows since);
// then the drawing's other effects are put back as it left them.
// `changedDigits` when only other digits are to be shown there.
Repaint repaintNeeded(Meter& meter, const ReadOut& readOut, const ReadOutMemory& memory, const Text& digits) {
    ScreenState& screen = meter.services.screen;
    if (!memory.drawn || screen.mode != ScreenMode::graphics640x480 ||
        rowsVersion(screen, readOut.firstRow, readOut.lastRow) > memory.screenVersion ||
        digits.size() != memory.digits.size()) {
        return Repaint::all;
    }
    if (digits != memory.digits) return Repaint::changedDigits;
    copyWhatDrawingLeaves(memory, screen);
    meter.lastCall = memory.lastCall;
    return Repaint::none;
}

// Whether a pass paints position `k` of `count`, whose character is
// `character` of the read-out's text: every one for `all`; for
// `changedDigits` those whose character changed, and the last.
bool paints(Repaint repaint, const ReadOutMemory& memory, const Text& digits, std::size_t k, std::size_t count,
            std::size_t character) {
    if (repaint == Repaint::all || k + 1 == count) return true;
    return character != 0 && digits[character - 1] != memory.digits[character - 1];
}

void rememberDrawn(Meter& meter, ReadOutMemory& memory, const Text& digits) {
    memory.drawn = true;
    memory.digits = digits;
    memory.screenVersion = meter.services.screen.version;
    copyWhatDrawingLeaves(meter.services.screen, memory);
    memory.lastCall = meter.lastCall;
}

}  // namespace

void drawClockReadOut(Meter& meter) {
    const Text clock = timeOfDayText(meter);
    ReadOutMemory& memory = meter.readOuts.clock;
    const Repaint repaint = repaintNeeded(meter, clockReadOut, memory, clock);
    if (repaint == Repaint::none) return;
    int x0 = clockReadOut.x0;
    for (std::size_t k = 0; k < clockCharacters.size(); ++k) {
        const std::size_t character = clockCharacters[k];
        if (paints(repaint, memory, clock, k, clockCharacters.size(), character)) {
            const float value = character == 0 ? static_cast<float>(blankDigit) : characterValue(clock, character);
            drawDigit(meter, clockReadOut, x0, value);
        }
        x0 += clockReadOut.step;
    }
    rememberDrawn(meter, memory, clock);
}

// The window's title tells the amount as the read-out shows it: "0044,27 DM";
// before the read-out is first drawn (a pause in the first pass), nothing.
void showAmountInCaption(Meter& meter) {
    const Text& digits = meter.readOuts.amountDigits;
    if (digits.size() != amountPositions) {
        setWindowCaption(meter.services, "");
        return;
    }
    setWindowCaption(meter.services, digits.substr(0, 4) + "," + digits.substr(4) + " DM");
}

void drawAmountReadOut(Meter& meter) {
    Text& amountDigits = meter.readOuts.amountDigits;
    Text shown = amountDigitsOf(meter.state.totalText);
    const bool changed = shown != amountDigits;
    amountDigits = std::move(shown);
    if (changed) showAmountInCaption(meter);
    ReadOutMemory& memory = meter.readOuts.amount;
    const Repaint repaint = repaintNeeded(meter, amountReadOut, memory, amountDigits);
    if (repaint == Repaint::none) {
        // The labels' text output makes the break check; it still happens.
        checkBreak(meter.services);
        return;
    }
    std::array<float, amountPositions> values{};
    for (std::size_t k = 0; k < amountPositions; ++k) values[k] = characterValue(amountDigits, k + 1);
    int x0 = amountReadOut.x0;
    for (std::size_t k = 0; k < amountPositions; ++k) {
        const bool last = k + 1 == amountPositions;
        if (paints(repaint, memory, amountDigits, k, amountPositions, k + 1)) {
            drawDigit(meter, amountReadOut, x0, values[k]);
        }
        // Writing the labels after every digit looks the same as writing
        // them once (they share no pixel with a digit); the order is kept
        // as it is where the whole read-out is drawn.
        if (repaint == Repaint::all || last) writeAmountLabels(meter);
        x0 += amountReadOut.step;
    }
    rememberDrawn(meter, memory, amountDigits);
}

}  // namespace taxameter
