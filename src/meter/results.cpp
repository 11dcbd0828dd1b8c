// The end phase: results screen, tones, options, printer question and the
// 22-line report.
#include <array>

#include "meter/flow.h"
#include "meter/site.h"
#include "services/format/format.h"
#include "services/keyboard/keyboard.h"
#include "services/printer/printer.h"
#include "services/screen/screen.h"
#include "services/tone/tone.h"

namespace taxameter {

namespace {

constexpr std::uint32_t siteFile = 6;
constexpr char escape = 27;
constexpr char lineCharacter = static_cast<char>(196);
constexpr const char* amountTemplate = "DM #####.##";
constexpr const char* totalTemplate = "ENDSUMME DM #####.####";
constexpr const char* printOption = "<F2>  Ergebnisse drucken             ";
constexpr const char* endOption = "<ESC> Ende                           ";
constexpr const char* printerQuestion = "Drucker bereit (J/N)? ";

void writeAt(Meter& meter, int row, int column, std::string_view text, bool lineEnd) {
    Services& s = meter.services;
    moveCursor(s.screen, row, column);
    printText(s, text);
    if (lineEnd) endLine(s);
}

void writeFigure(Meter& meter, int row, const char* heading, double value) {
    Services& s = meter.services;
    writeAt(meter, row, 55, heading, true);
    setTemplate(s.templates, amountTemplate);
    writeAt(meter, row + 1, 55, formatWithTemplate(s.templates, value), true);
}

Text separator() { return joinTexts(Text(5, ' '), Text(44, lineCharacter)); }

void printLine(Meter& meter, std::string_view text) {
    Services& s = meter.services;
    if (!text.empty()) printerText(s, text);
    printerEndLine(s);
}

void printFigureLine(Meter& meter, const char* lineTemplate, Extended value) {
    Services& s = meter.services;
    setTemplate(s.templates, lineTemplate);
    printLine(meter, formatWithTemplate(s.templates, value));
}

// Every line is a call site of its own, so that a printer failing on an
// empty line is reported at that line.
void printReport(Meter& meter) {
    MeterState& m = meter.state;
    SITE(meter);
    printLine(meter, "");
    SITE(meter);
    printLine(meter, "");
    SITE(meter);
    printLine(meter, "     SITZUNGSTAXAMETERPROGRAMM - Talvoro-SOFTWARE");
    SITE(meter);
    printLine(meter, separator());
    SITE(meter);
    printLine(meter, "");
    SITE(meter);
    printLine(meter, "");
    SITE(meter);
    printFigureLine(meter, "     Stundensatz pro Person    ####.## DM", m.ratePerPerson);
    SITE(meter);
    printFigureLine(meter, "     Anzahl der Personen       ####      ", m.persons);
    SITE(meter);
    printLine(meter, "");
    SITE(meter);
    printLine(meter, joinTexts("     Startzeit: ", m.startTimeText));
    SITE(meter);
    printLine(meter, joinTexts("       Endzeit: ", m.endTimeText));
    SITE(meter);
    printLine(meter, "");
    SITE(meter);
    printFigureLine(meter, "     Kosten pro Sekunde       #####.## DM", m.costPerSecond);
    SITE(meter);
    printLine(meter, "");
    SITE(meter);
    printFigureLine(meter, "     Kosten pro Minute        #####.## DM", m.costPerMinute);
    SITE(meter);
    printLine(meter, "");
    SITE(meter);
    printFigureLine(meter, "     Kosten pro Stunde        #####.## DM", m.costPerHour);
    SITE(meter);
    printLine(meter, "");
    SITE(meter);
    printLine(meter, "");
    SITE(meter);
    printFigureLine(meter, "                     ENDSUMME #####.## DM", m.finalTotal);
    SITE(meter);
    printLine(meter, "");
    SITE(meter);
    printLine(meter, separator());
}

}  // namespace

void endPhase(Meter& meter) {
    Services& s = meter.services;
    MeterState& m = meter.state;

    setColours(s.screen, 15, std::nullopt);
    SITE(meter);
    writeAt(meter, 14, 55, "Endzeit:", true);
    SITE(meter);
    writeAt(meter, 15, 55, timeOfDayText(s), true);
    m.endTimeText = timeOfDayText(s);
    computeEndFigures(meter);

    // Second, hour, minute: the order in which the figures appear.
    SITE(meter);
    writeFigure(meter, 17, "Kosten pro Sekunde:", m.costPerSecond);
    SITE(meter);
    writeFigure(meter, 23, "Kosten pro Stunde:", m.costPerHour);
    SITE(meter);
    writeFigure(meter, 20, "Kosten pro Minute:", m.costPerMinute);

    setColours(s.screen, 14, std::nullopt);
    setTemplate(s.templates, totalTemplate);
    SITE(meter);
    writeAt(meter, 26, 46, formatWithTemplate(s.templates, m.finalTotal), true);

    SITE(meter);
    readKeys(s, 1);
    SITE(meter);
    playTone(s.tones, 100, 1);
    SITE(meter);
    playTone(s.tones, 200, 3);
    SITE(meter);
    writeAt(meter, 28, 5, printOption, false);
    SITE(meter);
    writeAt(meter, 29, 5, endOption, false);

    Text option;
    SITE(meter);
    while (option.empty()) option = pollKey(s);
    if (option == Text(1, escape)) return;

    SITE(meter);
    playTone(s.tones, 200, 1);
    SITE(meter);
    writeAt(meter, 28, 5, Text(37, ' '), false);
    SITE(meter);
    writeAt(meter, 29, 5, Text(37, ' '), false);
    SITE(meter);
    writeAt(meter, 29, 5, printerQuestion, false);
    SITE(meter);
    const Text answer = readKeys(s, 1);
    if (answer == "n" || answer == "N") return;
    printReport(meter);
}

}  // namespace taxameter
