// SPDX-License-Identifier: GPL-2.0-or-later
// Whether the CUPS server knows a queue, asked once at start so that a
// wrong setting can be mended before the meeting.
#include <chrono>
#include <string>

#include "platform/common/echo.h"
#include "platform/common/messages.h"
#include "platform/printing/cups_library.h"
#include "platform/printing/printer_ports.h"

namespace taxameter {

namespace {

const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// One wait of the connection and no second: the check gives up rather than
// hold up the start.
int giveUp(http_t*, void*) { return 0; }

}  // namespace

std::string cupsQueueProblem(const std::string& queue, std::chrono::milliseconds serverTimeOut) {
    const CupsLibrary& cups = cupsLibrary();
    if (!cups.loaded()) return {};  // printing will say so, with the reason
    cups.cupsSetPasswordCB2(noPassword, nullptr);
    const std::string server = cups.cupsServer();
    const int milliseconds = static_cast<int>(serverTimeOut.count());
    http_t* http = cups.httpConnect2(server.c_str(), cups.ippPort(), nullptr, AF_UNSPEC, cups.cupsEncryption(), 1,
                                     milliseconds, nullptr);
    if (http == nullptr) return {};
    cups.httpSetTimeout(http, milliseconds / 1000.0, giveUp, nullptr);
    ipp_t* request = cups.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    const std::string uri = "ipp://localhost/printers/" + queue;
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ipp_t* answer = cups.cupsDoRequest(http, request, "/");
    const bool unknown = answer != nullptr && cups.ippGetStatusCode(answer) == IPP_STATUS_ERROR_NOT_FOUND;
    if (answer != nullptr) cups.ippDelete(answer);
    cups.httpClose(http);
    if (!unknown) return {};
    return filled(translated("the CUPS server %s has no queue %s"), {echoed(server), echoed(queue)});
}

}  // namespace taxameter
