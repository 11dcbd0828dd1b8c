#pragma once
// Printer output. PROVISIONAL: a stand-in until the printer service lands.
#include <cstdint>
#include <string_view>

namespace taxameter {

struct Services;

struct PrinterState {
    std::uint8_t column = 0;
    int width = 80;
};

void printerText(Services& services, std::string_view text);
void printerEndLine(Services& services);

}  // namespace taxameter
