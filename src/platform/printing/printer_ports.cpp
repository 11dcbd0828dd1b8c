// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/printing/printer_ports.h"

#include <cstdlib>
#include <string_view>

namespace taxameter {

// Goes from the TAXAMETER_PRINTER environment variable to an open printer port: the text is parsed
// into a kind and a target, and the kind selects which port is made. The target is a copy, so a
// setting doesn't depend on the text it was parsed from.
PrinterSetting parsePrinterSetting(const char* value) {
    const std::string_view text = value == nullptr ? std::string_view{} : std::string_view{value};
    if (text.empty()) return {};
    if (text.starts_with("cups:")) return {PrinterSetting::Kind::cupsQueue, std::string(text.substr(5))};
    if (text.starts_with("file:")) return {PrinterSetting::Kind::file, std::string(text.substr(5))};
    return {PrinterSetting::Kind::device, std::string(text)};
}

std::unique_ptr<PrinterPort> openPrinterPort(const PrinterSetting& setting, PortWaits waits) {
    switch (setting.kind) {
        case PrinterSetting::Kind::cupsDefault:
            return makeCupsPort({}, std::move(waits));
        case PrinterSetting::Kind::cupsQueue:
            return makeCupsPort(setting.target, std::move(waits));
        case PrinterSetting::Kind::file:
            return makeFilePort(setting.target, std::move(waits));
        case PrinterSetting::Kind::device:
            return makeDevicePort(setting.target, std::move(waits));
    }
    // Reached only if the kind holds none of the four values above.
    return makeCupsPort({}, std::move(waits));
}

// An unset variable arrives as the null from getenv, which the parser takes like empty text.
std::unique_ptr<PrinterPort> openConfiguredPrinterPort(PortWaits waits) {
    return openPrinterPort(parsePrinterSetting(std::getenv("TAXAMETER_PRINTER")), std::move(waits));
}

}  // namespace taxameter
