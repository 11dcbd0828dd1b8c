// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The printer of the page: the bytes of a job are kept, and when the job
// ends the report goes to the page, which offers it to the browser's print
// dialog and as a UTF-8 text download; the report of a meeting that printed
// none is offered as the download alone. It never fails.
#include <string>

#include "platform/printer_port.h"

namespace taxameter {

class WebPrinterPort final : public PrinterPort {
public:
    unsigned sendByte(std::uint8_t byte) override;
    unsigned finish() override;
    std::string failure() const override { return {}; }
    // The report of a meeting that printed none: the download alone.
    void keepUnprinted(std::string_view report);

private:
    std::string job_;
};

}  // namespace taxameter
