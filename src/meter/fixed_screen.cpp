// PROVISIONAL: the fixed screen lands with the draw service.
#include "meter/flow.h"
#include "services/screen/screen.h"

namespace taxameter {

void drawFixedScreen(Meter& meter) {
    Services& s = meter.services;
    moveCursor(s.screen, 2, 2);
    setColours(s.screen, 2, std::nullopt);
    printText(s, Text(48, ' ') + "SITZUNGSTAXAMETERPROGRAMM ");
    moveCursor(s.screen, 28, 5);
    printText(s, "<ESC> ENDE <P> PAUSE");
    moveCursor(s.screen, 29, 5);
    printText(s, "<+> / <-> ANZAHL PERSONEN");
}

}  // namespace taxameter
