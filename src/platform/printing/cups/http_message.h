// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The HTTP of the CUPS port's own connection: the head of a request, the
// chunks of a document streamed with it, and the server's answer read from
// the bytes received so far. Pure text work; the socket is
// cups_connection.h's.
#include <cstddef>
#include <string>
#include <string_view>

namespace taxameter {

// An answer is read whole before it counts; these bound what a server can
// make the meter hold (a CUPS answer is a few kilobytes).
inline constexpr std::size_t httpHeadLimit = 16 * 1024;
inline constexpr std::size_t httpBodyLimit = 1024 * 1024;

// "POST RESOURCE HTTP/1.1" (control characters, spaces, "%", "?" and "#"
// of RESOURCE percent-encoded) with Host, Content-Type application/ipp and
// either Content-Length: LENGTH or, when `chunked`, Transfer-Encoding:
// chunked (a document follows in chunks).
std::string httpRequestHead(std::string_view resource, std::string_view host, std::size_t length, bool chunked);

// One chunk of a chunked body: "SIZE(hex)\r\nDATA\r\n"; the empty data
// gives the last chunk, "0\r\n\r\n".
std::string httpChunk(std::string_view data);

// The server's answer as far as `received` holds it. Interim answers
// (100 Continue) are passed over. The body is delimited by Content-Length,
// by chunks, or (neither given) by the server closing the connection.
struct HttpAnswer {
    enum class Progress { incomplete, complete, malformed };
    Progress progress = Progress::incomplete;
    int status = 0;       // 200, 401, ...
    bool closes = false;  // the server closes the connection after it
    std::string body;     // chunks joined
    std::string fault;    // for malformed: what is wrong, in words
};

// `closed`: the server has closed the connection after `received`.
HttpAnswer parseHttpAnswer(std::string_view received, bool closed);

// The words HTTP has for a status, as lp names them: 401 "Unauthorized",
// 403 "Forbidden", 426 "Upgrade Required", 500 "Internal Server Error";
// one it does not know: "HTTP status N".
std::string httpStatusText(int status);

}  // namespace taxameter
