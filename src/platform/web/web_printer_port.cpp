// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/web_printer_port.h"

#include "platform/common/cp437.h"
#include "platform/web/web_bridge.h"

namespace taxameter {

// Bytes are kept as they come and converted only when the job ends; each call reports ok.
unsigned WebPrinterPort::sendByte(std::uint8_t byte) {
    job_.push_back(static_cast<char>(byte));
    return portStatus::ok;
}

// An empty job offers nothing, so a second call in a row does not offer the report again.
unsigned WebPrinterPort::finish() {
    if (job_.empty()) return portStatus::ok;
    const std::string text = cp437ToUtf8(job_);
    web_offerReport(text.data(), static_cast<int>(text.size()), 1);
    job_.clear();
    return portStatus::ok;
}

// Offers its argument directly: bytes waiting in job_ stay there for finish.
void WebPrinterPort::keepUnprinted(std::string_view report) {
    const std::string text = cp437ToUtf8(report);
    web_offerReport(text.data(), static_cast<int>(text.size()), 0);
}

}  // namespace taxameter
