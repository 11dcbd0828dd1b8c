// The entry dialog: hourly rate per person and number of persons, asked again
// while the rate is 0, then two confirmation lines.
#include "meter/flow.h"
#include "meter/site.h"
#include "services/format/format.h"
#include "services/keyboard/keyboard.h"
#include "services/screen/screen.h"

namespace taxameter {

namespace {
constexpr std::uint32_t siteFile = 2;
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
        SITE(meter);
        moveCursor(s.screen, 7, 8);
        setColours(s.screen, 15, std::nullopt);
        SITE(meter);
        m.ratePerPerson = storeSingle(s.errors, enterNumber(s, ratePrompt, false, false));
        checkPendingError(s.errors);
        SITE(meter);
        moveCursor(s.screen, 8, 8);
        setColours(s.screen, 15, std::nullopt);
        SITE(meter);
        m.persons = storeSingle(s.errors, enterNumber(s, personsPrompt, true, false));
        checkPendingError(s.errors);
        SITE(meter);
        moveCursor(s.screen, 9, 8);
        setColours(s.screen, 14, std::nullopt);
        SITE(meter);
        printText(s, startHint);
        endLine(s);
        setColours(s.screen, 15, std::nullopt);
        SITE(meter);
        readKeys(s, 1);
    } while (m.ratePerPerson == 0.0F);

    SITE(meter);
    m.hourlyRateAll = storeSingle(s.errors, static_cast<Extended>(m.persons) * m.ratePerPerson);
    checkPendingError(s.errors);

    // The dialog rows are cleared by writing blanks over them.
    SITE(meter);
    moveCursor(s.screen, 7, 8);
    SITE(meter);
    printText(s, Text(68, ' '));
    SITE(meter);
    moveCursor(s.screen, 8, 8);
    SITE(meter);
    printText(s, Text(68, ' '));
    SITE(meter);
    moveCursor(s.screen, 9, 8);
    SITE(meter);
    printText(s, Text(47, ' '));
    endLine(s);

    SITE(meter);
    moveCursor(s.screen, 19, 10);
    setTemplate(s.templates, rateTemplate);
    SITE(meter);
    printText(s, formatWithTemplate(s.templates, m.ratePerPerson));
    endLine(s);
    writePersonsLine(meter);
}

// The same line, at the same place, that "+" and "-" rewrite.
void writePersonsLine(Meter& meter) {
    Services& s = meter.services;
    SITE(meter);
    moveCursor(s.screen, 20, 10);
    setTemplate(s.templates, personsTemplate);
    SITE(meter);
    printText(s, formatWithTemplate(s.templates, meter.state.persons));
    endLine(s);
}

}  // namespace taxameter
