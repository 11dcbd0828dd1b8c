// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/printing/cups/cups_connection.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/common/echo.h"

namespace taxameter {

namespace {

// Carries HTTP requests and answers over a non-blocking stream socket to the print server, reached
// by a Unix socket path or by host and port. connectToServer opens the descriptor, sendAll writes
// the request, and receiveAnswer reads until the parser has a whole answer. Waits on the socket go
// through awaitSlice, so the caller's PortWait decides when to give up. The functions share fd,
// which is -1 while unconnected, and reason, the text of a failure. A failed connect or receive
// closes the socket, but a failed send does not.
Exchange failedWith(CupsConnection& connection, int error) {
    connection.reason = std::strerror(error);
    disconnect(connection);
    return Exchange::failed;
}

// Waits a slice for `events` on the connection; false when the wait ends
// instead. The wait is asked before every slice, whatever the last brought.
bool awaitSlice(CupsConnection& connection, short events, PortWait& wait, short& revents) {
    if (!wait.goOn()) return false;
    pollfd entry{connection.fd, events, 0};
    // A time-out and an interrupted poll both give 0, so the callers go round and goOn is asked
    // again.
    revents = ::poll(&entry, 1, wait.sliceMilliseconds()) > 0 ? entry.revents : 0;
    return true;
}

// A connect begun on `fd` (non-blocking), carried to its end.
Exchange finishConnect(CupsConnection& connection, int fd, const sockaddr* address, socklen_t length, PortWait& wait) {
    // Stored before connecting, so that the failing and giving-up ways out close it through
    // disconnect.
    connection.fd = fd;
    if (::connect(fd, address, length) == 0) return Exchange::done;
    if (errno != EINPROGRESS && errno != EAGAIN) return failedWith(connection, errno);
    for (;;) {
        short revents = 0;
        if (!awaitSlice(connection, POLLOUT, wait, revents)) {
            disconnect(connection);
            return Exchange::gaveUp;
        }
        if (revents == 0) continue;
        // Writable only means that the connect has ended; SO_ERROR tells how, 0 for success or an
        // errno such as ECONNREFUSED.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
        if (error != 0) return failedWith(connection, error);
        return Exchange::done;
    }
}

Exchange connectToSocket(CupsConnection& connection, const std::string& path, PortWait& wait) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating NUL needs a byte too: in Linux's 108-byte sun_path, 107 characters fit and
    // 108 are refused.
    if (path.size() >= sizeof address.sun_path) {
        connection.reason = std::strerror(ENAMETOOLONG);
        return Exchange::failed;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return failedWith(connection, errno);
    return finishConnect(connection, fd, reinterpret_cast<const sockaddr*>(&address), sizeof address, wait);
}

Exchange connectToHost(CupsConnection& connection, const CupsServer& server, PortWait& wait) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    // The family stays unspecified, so IPv4 and IPv6 addresses can both come; AI_ADDRCONFIG leaves
    // out a family this machine has no address for.
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* addresses = nullptr;
    if (const int error = ::getaddrinfo(server.name.c_str(), std::to_string(server.port).c_str(), &hints, &addresses);
        error != 0) {
        connection.reason = error == EAI_SYSTEM ? std::strerror(errno) : ::gai_strerror(error);
        return Exchange::failed;
    }
    // Each address in turn, the reason of the last one kept.
    Exchange result = Exchange::failed;
    connection.reason = std::strerror(EADDRNOTAVAIL);
    for (const addrinfo* a = addresses; a != nullptr; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            connection.reason = std::strerror(errno);
            continue;
        }
        result = finishConnect(connection, fd, a->ai_addr, a->ai_addrlen, wait);
        // Only a failure moves on to the next address: done keeps the socket, and gaveUp ends the
        // wait for the remaining ones too.
        if (result != Exchange::failed) break;
    }
    ::freeaddrinfo(addresses);
    return result;
}

}  // namespace

CupsConnection::~CupsConnection() { disconnect(*this); }

bool isSocketPath(const CupsServer& server) { return !server.name.empty() && server.name.front() == '/'; }

std::string cupsHostAndPort(const CupsServer& server) {
    // The brackets keep an IPv6 address apart from the port: "::1" with 631 gives "[::1]:631",
    // "localhost" gives "localhost:631".
    const bool v6 = server.name.find(':') != std::string::npos;
    return (v6 ? "[" + server.name + "]" : server.name) + ":" + std::to_string(server.port);
}

std::string cupsServerLabel(const CupsServer& server) {
    return echoed(isSocketPath(server) ? server.name : cupsHostAndPort(server));
}

Exchange connectToServer(CupsConnection& connection, const CupsServer& server, PortWait& wait) {
    disconnect(connection);
    connection.reason.clear();
    if (isSocketPath(server)) return connectToSocket(connection, server.name, wait);
    return connectToHost(connection, server, wait);
}

void disconnect(CupsConnection& connection) {
    if (connection.fd >= 0) ::close(connection.fd);
    // Makes a second call harmless: the old number may by then belong to another open file.
    connection.fd = -1;
}

Exchange sendAll(CupsConnection& connection, std::string_view bytes, PortWait& wait) {
    if (connection.fd < 0) return Exchange::closed;
    while (!bytes.empty()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the server into EPIPE instead of SIGPIPE.
        const ssize_t sent = ::send(connection.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            // Left open: the server may have answered before it closed.
            connection.reason = std::strerror(errno);
            return Exchange::failed;
        }
        short revents = 0;
        if (!awaitSlice(connection, POLLOUT, wait, revents)) return Exchange::gaveUp;
    }
    return Exchange::done;
}

Exchange receiveAnswer(CupsConnection& connection, HttpAnswer& answer, PortWait& wait) {
    if (connection.fd < 0) return Exchange::closed;
    std::string received;
    bool closed = false;
    for (;;) {
        // Parsed from the start after each read. The parser also learns of the close, as an HTTP
        // body without a stated length ends there.
        answer = parseHttpAnswer(received, closed);
        if (answer.progress == HttpAnswer::Progress::complete) {
            if (answer.closes) disconnect(connection);
            return Exchange::done;
        }
        if (answer.progress == HttpAnswer::Progress::malformed) {
            connection.reason = answer.fault;
            disconnect(connection);
            return Exchange::malformed;
        }
        // Tested after parsing, so that an answer completed by the close still counts as done.
        if (closed) {
            disconnect(connection);
            return Exchange::closed;
        }
        short revents = 0;
        if (!awaitSlice(connection, POLLIN, wait, revents)) return Exchange::gaveUp;
        if (revents == 0) continue;
        char buffer[16384];
        const ssize_t got = ::recv(connection.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            received.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno == ECONNRESET) {
            // A reset is treated like an orderly end: the bytes received before it get a last
            // parse.
            closed = true;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return failedWith(connection, errno);
        }
    }
}

}  // namespace taxameter
