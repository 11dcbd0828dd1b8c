// SPDX-License-Identifier: GPL-2.0-or-later
// Whether the CUPS server knows a queue, asked once at start so that a
// wrong setting can be mended before the meeting. It loads libcups, and
// asks over a connection of its own with one bound for the whole answer,
// as the port does: a server that does not answer in time, or keeps
// sending, holds up the start by that bound and no more.
#include <chrono>
#include <string>

#include "platform/common/echo.h"
#include "platform/common/messages.h"
#include "platform/printing/cups/cups_library.h"
#include "platform/printing/cups/cups_request.h"
#include "platform/printing/cups/cups_ports.h"

namespace taxameter {

std::string cupsQueueProblem(const std::string& queue, std::chrono::milliseconds serverTimeOut) {
    const CupsLibrary& cups = cupsLibrary();
    if (!cups.loaded()) return {};  // printing will say so, with the reason
    const CupsServer server = configuredCupsServer(cups);
    const PortWaits waits;
    PortWait wait(waits);
    wait.begin(serverTimeOut);
    CupsConnection connection;
    IppMessage request = newCupsRequest(cups, IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
    cups.ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    const CupsReply reply = askCups(cups, connection, server, request.get(), "/", wait);
    if (reply.ipp == nullptr || cups.ippGetStatusCode(reply.ipp.get()) != IPP_STATUS_ERROR_NOT_FOUND) return {};
    return filled(translated("the CUPS server %s has no queue %s"), {cupsServerLabel(server), echoed(queue)});
}

}  // namespace taxameter
