// SPDX-License-Identifier: GPL-2.0-or-later
// The entry dialog: hourly rate per person and number of persons, asked again
// while the rate is 0, then two confirmation lines.
#include "meter/flow.h"
#include "meter/service_calls.h"

namespace taxameter {

namespace {
constexpr const char* ratePrompt = "Stundensatz [z.B.: 69.50] ";
constexpr const char* personsPrompt = "Wieviel Personen nehmen an der Sitzung teil  >";
constexpr const char* startHint = "Eingabetaste startet die Konferenz-Berechnung !";
constexpr const char* rateTemplate = "Stundensatz pro Person = ####.## DM";
constexpr const char* personsTemplate = "Anzahl der Personen    = ####      ";
}  // namespace

void entryDialog(Meter& meter) {
    Services& s = meter.services;
    MeterState& m = meter.state;
    setColours(s.screen, 15, 4);
    do {
        moveCursor(meter, 7, 8);
        setColours(s.screen, 15, std::nullopt);
        m.ratePerPerson = storeSingle(meter, enterNumber(meter, ratePrompt, false));
        moveCursor(meter, 8, 8);
        setColours(s.screen, 15, std::nullopt);
        m.persons = storeSingle(meter, enterNumber(meter, personsPrompt, true));
        moveCursor(meter, 9, 8);
        setColours(s.screen, 14, std::nullopt);
        printText(meter, startHint);
        endLine(s);
        setColours(s.screen, 15, std::nullopt);
        readKeys(meter, 1);
    } while (m.ratePerPerson == 0.0F);

    m.hourlyRateAll = storeSingle(meter, static_cast<Extended>(m.persons) * m.ratePerPerson);

    // The dialog rows are cleared by writing blanks over them.
    moveCursor(meter, 7, 8);
    printText(meter, Text(68, ' '));
    moveCursor(meter, 8, 8);
    printText(meter, Text(68, ' '));
    moveCursor(meter, 9, 8);
    printText(meter, Text(47, ' '));
    endLine(s);

    moveCursor(meter, 19, 10);
    setTemplate(s.templates, rateTemplate);
    printText(meter, formatWithTemplate(s.templates, m.ratePerPerson));
    endLine(s);
    writePersonsLine(meter);
}

// The same line, at the same place, that "+" and "-" rewrite.
void writePersonsLine(Meter& meter) {
    Services& s = meter.services;
    moveCursor(meter, 20, 10);
    setTemplate(s.templates, personsTemplate);
    printText(meter, formatWithTemplate(s.templates, meter.state.persons));
    endLine(s);
}

}  // namespace taxameter
