// The end phase: results screen, tones, options, printer question and the
// 22-line report.
#include <array>

#include "meter/flow.h"
#include "meter/service_calls.h"
#include "services/printer/printer.h"

namespace taxameter {

namespace {

constexpr char escape = 27;
constexpr char lineCharacter = static_cast<char>(196);
constexpr const char* amountTemplate = "DM #####.##";
constexpr const char* totalTemplate = "ENDSUMME DM #####.####";
constexpr const char* printOption = "<F2>  Ergebnisse drucken             ";
constexpr const char* endOption = "<ESC> Ende                           ";
constexpr const char* printerQuestion = "Drucker bereit (J/N)? ";

void writeAt(Site at, int row, int column, std::string_view text, bool lineEnd) {
    Services& s = at.services;
    moveCursor(s.screen, row, column);
    printText(s, text);
    if (lineEnd) endLine(s);
}

void writeFigure(Site at, int row, const char* heading, double value) {
    Services& s = at.services;
    writeAt(at, row, 55, heading, true);
    setTemplate(s.templates, amountTemplate);
    writeAt(at, row + 1, 55, formatWithTemplate(s.templates, value), true);
}

Text separator() { return joinTexts(Text(5, ' '), Text(44, lineCharacter)); }

void printLine(Site at, std::string_view text) {
    Services& s = at.services;
    if (!text.empty()) printerText(s, text);
    printerEndLine(s);
}

void printFigureLine(Site at, const char* lineTemplate, Extended value) {
    Services& s = at.services;
    setTemplate(s.templates, lineTemplate);
    printLine(at, formatWithTemplate(s.templates, value));
}

// Every line is a call site of its own, so that a printer failing on an
// empty line is reported at that line.
void printReport(Meter& meter) {
    MeterState& m = meter.state;
    printLine(meter, "");
    printLine(meter, "");
    printLine(meter, "     SITZUNGSTAXAMETERPROGRAMM - Talvoro-SOFTWARE");
    printLine(meter, separator());
    printLine(meter, "");
    printLine(meter, "");
    printFigureLine(meter, "     Stundensatz pro Person    ####.## DM", m.ratePerPerson);
    printFigureLine(meter, "     Anzahl der Personen       ####      ", m.persons);
    printLine(meter, "");
    printLine(meter, joinTexts("     Startzeit: ", m.startTimeText));
    printLine(meter, joinTexts("       Endzeit: ", m.endTimeText));
    printLine(meter, "");
    printFigureLine(meter, "     Kosten pro Sekunde       #####.## DM", m.costPerSecond);
    printLine(meter, "");
    printFigureLine(meter, "     Kosten pro Minute        #####.## DM", m.costPerMinute);
    printLine(meter, "");
    printFigureLine(meter, "     Kosten pro Stunde        #####.## DM", m.costPerHour);
    printLine(meter, "");
    printLine(meter, "");
    printFigureLine(meter, "                     ENDSUMME #####.## DM", m.finalTotal);
    printLine(meter, "");
    printLine(meter, separator());
}

}  // namespace

void endPhase(Meter& meter) {
    Services& s = meter.services;
    MeterState& m = meter.state;

    setColours(s.screen, 15, std::nullopt);
    writeAt(meter, 14, 55, "Endzeit:", true);
    writeAt(meter, 15, 55, timeOfDayText(s), true);
    m.endTimeText = timeOfDayText(s);
    computeEndFigures(meter);

    // Second, hour, minute: the order in which the figures appear.
    writeFigure(meter, 17, "Kosten pro Sekunde:", m.costPerSecond);
    writeFigure(meter, 23, "Kosten pro Stunde:", m.costPerHour);
    writeFigure(meter, 20, "Kosten pro Minute:", m.costPerMinute);

    setColours(s.screen, 14, std::nullopt);
    setTemplate(s.templates, totalTemplate);
    writeAt(meter, 26, 46, formatWithTemplate(s.templates, m.finalTotal), true);

    readKeys(meter, 1);
    playTone(meter, 100, 1);
    playTone(meter, 200, 3);
    writeAt(meter, 28, 5, printOption, false);
    writeAt(meter, 29, 5, endOption, false);

    Text option;
    while (option.empty()) option = pollKey(meter);
    if (option == Text(1, escape)) return;

    playTone(meter, 200, 1);
    writeAt(meter, 28, 5, Text(37, ' '), false);
    writeAt(meter, 29, 5, Text(37, ' '), false);
    writeAt(meter, 29, 5, printerQuestion, false);
    const Text answer = readKeys(meter, 1);
    if (answer == "n" || answer == "N") return;
    printerMeetingStart(s, meter.state.startTimeText);
    printReport(meter);
}

}  // namespace taxameter
