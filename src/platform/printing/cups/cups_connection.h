// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The CUPS port's own connection to its server: the server's Unix socket,
// or a host and port over TCP, without blocking. Every wait on it is a
// PortWait, checked at every turn whatever arrives: an answer that keeps
// coming (an interim answer after another, a byte at a time) ends at the
// wait's limit or when the program is asked to end, like one that never
// comes.
#include <string>
#include <string_view>

#include "platform/printing/cups/http_message.h"
#include "platform/printing/port_wait.h"

namespace taxameter {

struct CupsServer {
    std::string name;  // a socket path (beginning with "/"), else a host
    int port = 631;    // for a host
};

bool isSocketPath(const CupsServer& server);
// HOST:PORT, [ADDRESS]:PORT for an IPv6 address.
std::string cupsHostAndPort(const CupsServer& server);
// The server as a line names it: a socket path as it is, else HOST:PORT
// ([ADDRESS]:PORT for an IPv6 address); echoed.
std::string cupsServerLabel(const CupsServer& server);

// How a step on the connection ended.
enum class Exchange {
    done,
    gaveUp,     // the wait ended (its limit, or the program asked to end)
    closed,     // the server closed the connection before its whole answer
    failed,     // the system's reason in CupsConnection::reason
    malformed,  // an answer that is no HTTP, or too long: CupsConnection::reason
};

struct CupsConnection {
    int fd = -1;
    std::string reason;
    CupsConnection() = default;
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;
    ~CupsConnection();
};

Exchange connectToServer(CupsConnection& connection, const CupsServer& server, PortWait& wait);
void disconnect(CupsConnection& connection);

// All of `bytes`, or the reason why not.
Exchange sendAll(CupsConnection& connection, std::string_view bytes, PortWait& wait);

// The server's whole answer. A server that says it closes the connection
// after its answer is disconnected from once the answer is read.
Exchange receiveAnswer(CupsConnection& connection, HttpAnswer& answer, PortWait& wait);

}  // namespace taxameter
