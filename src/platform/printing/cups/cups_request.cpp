// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/printing/cups/cups_request.h"

#include <algorithm>
#include <cstring>

namespace taxameter {

namespace {

// A cursor over an answer's body, which it does not own: the body must outlive the reading.
struct Reading {
    std::string_view rest;
};

ssize_t readBytes(void* context, ipp_uchar_t* buffer, size_t bytes) {
    auto& reading = *static_cast<Reading*>(context);
    // Never more than is left: asked for 8 bytes with 3 remaining, it gives 3, then 0 at the next
    // call, which ends the reading.
    const std::size_t n = std::min(bytes, reading.rest.size());
    std::memcpy(buffer, reading.rest.data(), n);
    reading.rest.remove_prefix(n);
    return static_cast<ssize_t>(n);
}

ssize_t writeBytes(void* context, ipp_uchar_t* buffer, size_t bytes) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(buffer), bytes);
    return static_cast<ssize_t>(bytes);
}

}  // namespace

// A socket path is no host name, so the Host field says "localhost" instead.
std::string cupsHostField(const CupsServer& server) { return isSocketPath(server) ? "localhost" : cupsHostAndPort(server); }

CupsServer configuredCupsServer(const CupsLibrary& cups) { return {cups.cupsServer(), cups.ippPort()}; }

// The message's deleter keeps a pointer to `cups`, so the library must outlive the message. An
// empty destination leaves out printer-uri, as CUPS-Get-Default needs.
IppMessage newCupsRequest(const CupsLibrary& cups, ipp_op_t operation, const std::string& destination) {
    IppMessage request(cups.ippNewRequest(operation), IppDelete{&cups});
    if (!destination.empty()) {
        char uri[1024];
        // The coding escapes characters a URI cannot hold, so a space in the name becomes %20. The
        // URI says localhost whichever server is asked; the connection decides that.
        cups.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", cups.ippPort(),
                              "/printers/%s", destination.c_str());
        cups.ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    }
    cups.ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups.cupsUser());
    return request;
}

std::string ippBytes(const CupsLibrary& cups, ipp_t* message) {
    std::string bytes;
    cups.ippWriteIO(&bytes, writeBytes, 1, nullptr, message);
    return bytes;
}

// A status other than 200 gives `done` with a null ipp, by which requestFailed() knows an HTTP
// refusal; a 200 whose body is no whole IPP message gives `malformed`.
CupsReply cupsReplyOf(const CupsLibrary& cups, const HttpAnswer& answer) {
    CupsReply reply;
    reply.exchange = Exchange::done;
    reply.httpStatus = answer.status;
    if (answer.status != 200) return reply;
    reply.ipp = IppMessage(cups.ippNew(), IppDelete{&cups});
    Reading reading{answer.body};
    if (cups.ippReadIO(&reading, readBytes, 1, nullptr, reply.ipp.get()) != IPP_STATE_DATA) {
        reply.exchange = Exchange::malformed;
        reply.ipp.reset();
    }
    return reply;
}

// Connects first when the connection is closed, as it is after a server ended it with its last
// answer. The caller must have begun `wait`, which bounds connecting, sending and receiving
// together.
CupsReply askCups(const CupsLibrary& cups, CupsConnection& connection, const CupsServer& server, ipp_t* request,
                  const std::string& resource, PortWait& wait) {
    if (connection.fd < 0) {
        CupsReply reply;
        if ((reply.exchange = connectToServer(connection, server, wait)) != Exchange::done) return reply;
    }
    const std::string body = ippBytes(cups, request);
    return sendAndReceive(cups, connection, httpRequestHead(resource, cupsHostField(server), body.size(), false) + body,
                          wait);
}

// `bytes` may be just the end of a request already under way: finish() passes the last chunks of
// the document.
CupsReply sendAndReceive(const CupsLibrary& cups, CupsConnection& connection, std::string_view bytes, PortWait& wait) {
    CupsReply reply;
    reply.exchange = sendAll(connection, bytes, wait);
    // A server that answers before it has read the request (and closes)
    // has its answer read all the same.
    if (reply.exchange != Exchange::done && reply.exchange != Exchange::failed) return reply;
    HttpAnswer answer;
    const Exchange received = receiveAnswer(connection, answer, wait);
    if (received != Exchange::done) {
        // When both steps fail, the result keeps the failure of the send, which came first.
        if (reply.exchange == Exchange::done) reply.exchange = received;
        return reply;
    }
    // An answer read after a failed send counts in full: a 401 then gives `done` with httpStatus
    // 401, not `failed`.
    return cupsReplyOf(cups, answer);
}

// IPP's success codes are the lowest ones, up to this constant; a null ipp covers failed exchanges
// and HTTP refusals.
bool cupsAnswered(const CupsLibrary& cups, const CupsReply& reply) {
    return reply.ipp != nullptr && cups.ippGetStatusCode(reply.ipp.get()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

}  // namespace taxameter
