#pragma once
// The printer port that TAXAMETER_PRINTER names.
// PROVISIONAL: the real ports land with the printer service.
#include <memory>

#include "platform/printer_port.h"

namespace taxameter {

std::unique_ptr<PrinterPort> openConfiguredPrinterPort();

}  // namespace taxameter
