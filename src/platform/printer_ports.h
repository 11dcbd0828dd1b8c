#pragma once
// The printer ports of the host, chosen by TAXAMETER_PRINTER:
//
//   unset or empty   the default CUPS destination, one job per run, as
//                    text/plain in UTF-8 (code page 437 converted)
//   cups:NAME        the CUPS queue NAME, the same way
//   file:PATH        raw bytes appended to PATH
//   anything else    a device path (such as /dev/usb/lp0): raw bytes, with
//                    the printer status the kernel reports for it
//
// No port runs a shell or another program to print.
#include <chrono>
#include <memory>
#include <string>

#include "platform/printer_port.h"

namespace taxameter {

struct PrinterSetting {
    enum class Kind { cupsDefault, cupsQueue, file, device };
    Kind kind = Kind::cupsDefault;
    std::string target;  // queue name or path
};

// `value` is the variable's value, or null when it is unset.
PrinterSetting parsePrinterSetting(const char* value);

std::unique_ptr<PrinterPort> openPrinterPort(const PrinterSetting& setting);
std::unique_ptr<PrinterPort> openConfiguredPrinterPort();

// The ports behind the settings. None of them touches the printer before
// its first byte.

// `queue` empty: the default destination. No destination or no server is a
// time-out; a job the server refuses, or a failing write, an I/O error.
std::unique_ptr<PrinterPort> makeCupsPort(std::string queue);

// A file that cannot be opened or written is an I/O error.
std::unique_ptr<PrinterPort> makeFilePort(std::string path);

// A byte the device does not take within `timeOut` is a time-out.
inline constexpr std::chrono::milliseconds deviceTimeOut{5000};
std::unique_ptr<PrinterPort> makeDevicePort(std::string path, std::chrono::milliseconds timeOut = deviceTimeOut);

// The port status bits for a parallel-port status byte as LPGETSTATUS gives
// it: paper out (active high) and error (active low); busy, select and
// acknowledge are not printer failures.
unsigned portStatusFromLpStatus(int lpStatus);

}  // namespace taxameter
