// PROVISIONAL: a stand-in until the printer service lands.
#include "services/printer/printer.h"

#include "platform/printer_port.h"
#include "services/services.h"

namespace taxameter {

void printerText(Services& services, std::string_view text) {
    for (const char c : text) services.host.printerPort().sendByte(static_cast<std::uint8_t>(c));
}

void printerEndLine(Services& services) {
    services.host.printerPort().sendByte(13);
    services.host.printerPort().sendByte(10);
}

}  // namespace taxameter
