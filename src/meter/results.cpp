// SPDX-License-Identifier: GPL-2.0-or-later
// The end phase: results screen, tones, options, printer question and the
// 22-line report.
#include <array>
#include <string_view>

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

// The report is composed whole before a byte of it is printed, so that a
// printer that fails halfway leaves all 22 lines to show on the error
// screen. Each line keeps the place that composed it.
void composeLine(Site at, std::string_view text) { at.meter.report.push_back(ReportLine{Text(text), at.meter.lastCall}); }

void composeFigureLine(Site at, const char* lineTemplate, Extended value) {
    Services& s = at.services;
    setTemplate(s.templates, lineTemplate);
    composeLine(at, formatWithTemplate(s.templates, value));
}

void composeReport(Meter& meter) {
    MeterState& m = meter.state;
    meter.report.clear();
    composeLine(meter, "");
    composeLine(meter, "");
    composeLine(meter, "     SITZUNGSTAXAMETERPROGRAMM - Talvoro-SOFTWARE");
    composeLine(meter, separator());
    composeLine(meter, "");
    composeLine(meter, "");
    composeFigureLine(meter, "     Stundensatz pro Person    ####.## DM", m.ratePerPerson);
    composeFigureLine(meter, "     Anzahl der Personen       ####      ", m.persons);
    composeLine(meter, "");
    composeLine(meter, joinTexts("     Startzeit: ", m.startTimeText));
    composeLine(meter, joinTexts("       Endzeit: ", m.endTimeText));
    composeLine(meter, "");
    composeFigureLine(meter, "     Kosten pro Sekunde       #####.## DM", m.costPerSecond);
    composeLine(meter, "");
    composeFigureLine(meter, "     Kosten pro Minute        #####.## DM", m.costPerMinute);
    composeLine(meter, "");
    composeFigureLine(meter, "     Kosten pro Stunde        #####.## DM", m.costPerHour);
    composeLine(meter, "");
    composeLine(meter, "");
    composeFigureLine(meter, "                     ENDSUMME #####.## DM", m.finalTotal);
    composeLine(meter, "");
    composeLine(meter, separator());
}

// Every line is printed as a call of its own place, so that a printer
// failing on an empty line is reported at that line.
void printReport(Meter& meter) {
    composeReport(meter);
    Services& s = meter.services;
    for (const ReportLine& line : meter.report) {
        meter.lastCall = line.place;
        if (!line.text.empty()) printerText(s, line.text);
        printerEndLine(s);
    }
}

// A meeting that printed nothing still has its report: composed as it
// would have been printed, it goes to the host, which may offer it.
void keepUnprintedReport(Meter& meter) {
    composeReport(meter);
    Text report;
    for (const ReportLine& line : meter.report) report += joinTexts(line.text, "\r\n");
    printerKeepUnprinted(meter.services, report);
}

// The figure as the screen shows it, with single blanks: "ENDSUMME DM 34.7693".
Text withSingleBlanks(std::string_view text) {
    Text single;
    for (const char c : text) {
        if (c == ' ' && (single.empty() || single.back() == ' ')) continue;
        single += c;
    }
    if (!single.empty() && single.back() == ' ') single.pop_back();
    return single;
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
    const Text total = formatWithTemplate(s.templates, m.finalTotal);
    writeAt(meter, 26, 46, total, true);
    setWindowCaption(s, withSingleBlanks(total));

    // The keys that end these three screens are fresh presses: a held
    // Escape that ended the meeting must not pass the results and end the
    // run at the options.
    readKeys(meter, 1, Repeats::skip);
    playTone(meter, 100, 1);
    playTone(meter, 200, 3);
    writeAt(meter, 28, 5, printOption, false);
    writeAt(meter, 29, 5, endOption, false);

    Text option;
    while (option.empty()) option = pollKey(meter, Repeats::skip);
    if (option == Text(1, escape)) {
        keepUnprintedReport(meter);
        return;
    }

    playTone(meter, 200, 1);
    writeAt(meter, 28, 5, Text(37, ' '), false);
    writeAt(meter, 29, 5, Text(37, ' '), false);
    writeAt(meter, 29, 5, printerQuestion, false);
    const Text answer = readKeys(meter, 1, Repeats::skip);
    if (answer == "n" || answer == "N") {
        keepUnprintedReport(meter);
        return;
    }
    printerMeetingStart(s, meter.state.startTimeText);
    printReport(meter);
    printerEndJob(s);
}

}  // namespace taxameter
