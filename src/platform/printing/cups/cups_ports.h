// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The CUPS port and the start's check of a `cups:` queue. libcups is not
// linked: it is loaded when a run first prints through CUPS, or the start
// checks a queue (cups_library.h), so that no other run maps it and the
// libraries it brings.
#include <chrono>
#include <memory>
#include <string>

#include "platform/printer_port.h"
#include "platform/printing/port_wait.h"

namespace taxameter {

// `queue` empty: the default destination. No server, no destination, or a
// server that does not answer in time is a time-out; a job the server
// refuses, or a failing write, an I/O error. The job carries the
// destination's saved options (lpoptions), as lp's jobs do. It does not
// touch the printer before its first byte.
std::unique_ptr<PrinterPort> makeCupsPort(std::string queue, PortWaits waits = {});

// What the server says of the queue before anything is printed: empty when
// it knows it or does not answer within `serverTimeOut` (it may be up by
// the end of the meeting); otherwise the reason in the user's language.
std::string cupsQueueProblem(const std::string& queue, std::chrono::milliseconds serverTimeOut);

}  // namespace taxameter
