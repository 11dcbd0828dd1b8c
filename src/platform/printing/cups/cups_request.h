// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// IPP requests over the port's own connection (cups_connection.h): libcups
// builds and reads the IPP messages, the connection carries them. Used by
// the CUPS port and by the start's check of a `cups:` queue.
#include <memory>
#include <string>
#include <string_view>

#include "platform/printing/cups/cups_connection.h"
#include "platform/printing/cups/cups_library.h"

namespace taxameter {

// The server libcups is configured for (CUPS_SERVER, client.conf, else its
// default), with the port it gives.
CupsServer configuredCupsServer(const CupsLibrary& cups);

// The Host field of a request to the server: "localhost" for a socket.
std::string cupsHostField(const CupsServer& server);

struct IppDelete {
    const CupsLibrary* cups = nullptr;
    void operator()(ipp_t* ipp) const { cups->ippDelete(ipp); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDelete>;

// A request for `operation` on the destination (its printer-uri; none when
// empty), from the user libcups names.
IppMessage newCupsRequest(const CupsLibrary& cups, ipp_op_t operation, const std::string& destination);

// The message's bytes as they go over the wire.
std::string ippBytes(const CupsLibrary& cups, ipp_t* message);

// What came back for a request: `exchange` done and `httpStatus` 200 with
// `ipp` the IPP answer; any other HTTP status with `ipp` null.
struct CupsReply {
    Exchange exchange = Exchange::failed;
    int httpStatus = 0;
    IppMessage ipp;
};

// The body of an HTTP answer as IPP; an answer that is none is malformed.
CupsReply cupsReplyOf(const CupsLibrary& cups, const HttpAnswer& answer);

// Sends the request to `resource` and reads the answer, connecting first
// when the connection is not open (never was, or the server closed it
// after its last answer).
CupsReply askCups(const CupsLibrary& cups, CupsConnection& connection, const CupsServer& server, ipp_t* request,
                  const std::string& resource, PortWait& wait);

// Sends `bytes` (a request, or the rest of one) and reads the answer.
CupsReply sendAndReceive(const CupsLibrary& cups, CupsConnection& connection, std::string_view bytes, PortWait& wait);

// Whether the reply is a good answer (IPP status successful-ok...).
bool cupsAnswered(const CupsLibrary& cups, const CupsReply& reply);

}  // namespace taxameter
