// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/printing/cups/http_message.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <utility>

namespace taxameter {

namespace {

// Builds the head and chunks of an outgoing POST and reads the server's answer out of the bytes
// received so far. Reading keeps no state between calls: parseHttpAnswer starts at the first byte
// each time, so the caller passes everything received again whenever more arrives. It finds the
// end of the head, lets readHead work out how the body is delimited, and then takes the body by
// chunks, by length or up to the closing of the connection. Missing bytes give an incomplete
// answer, while broken framing or a passed limit gives a malformed one.
constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view headEnd = "\r\n\r\n";

std::string lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A whole unsigned number in `base`, or false.
bool number(std::string_view text, int base, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value, base);
    // The parse must reach the end of the text, so "12a" fails although its digits were read. A
    // value too large for 64 bits fails through `error`.
    return !text.empty() && error == std::errc() && rest == end;
}

// Starts from a fresh answer, so a fault never travels with a status or a partly read body.
HttpAnswer malformed(std::string fault) {
    HttpAnswer answer;
    answer.progress = HttpAnswer::Progress::malformed;
    answer.fault = std::move(fault);
    return answer;
}

// How the body of an answer ends.
struct Head {
    int status = 0;
    bool closes = false;
    bool chunked = false;
    // Tells "Content-Length: 0", a body that is complete at once, from no length at all, where the
    // body may run until the connection closes.
    bool hasLength = false;
    std::uint64_t length = 0;
};

// The head in `text` (without its blank line), or a fault.
std::string readHead(std::string_view text, Head& head) {
    const std::size_t firstEnd = std::min(text.find(lineEnd), text.size());
    const std::string_view statusLine = text.substr(0, firstEnd);
    std::uint64_t status = 0;
    // The status line is read by position: "HTTP/" at 0, the version at 5 to 7, a space at 8 and
    // the status at 9 to 11. That makes 12 characters the minimum, and "HTTP/1.1 200" passes
    // without a reason phrase.
    if (statusLine.substr(0, 5) != "HTTP/" || statusLine.size() < 12 || statusLine[8] != ' ' ||
        !number(statusLine.substr(9, 3), 10, status) || status < 100) {
        return "the answer is no HTTP";
    }
    head.status = static_cast<int>(status);
    const bool oldHttp = statusLine.substr(5, 3) == "1.0";
    bool keepAlive = false;
    for (std::size_t at = firstEnd; at < text.size();) {
        // `at` stands on a line end at the top of each round, so this step reaches the next field.
        // In "HTTP/1.1 200 OK\r\nA: b" it goes from 15 to 17, and the line then ends at 21, the
        // text's size, which ends the loop.
        at += lineEnd.size();
        const std::size_t end = std::min(text.find(lineEnd, at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string name = lowered(trimmed(line.substr(0, colon)));
        const std::string value = lowered(trimmed(line.substr(colon + 1)));
        if (name == "content-length") {
            if (!number(value, 10, head.length)) return "its Content-Length is no number";
            head.hasLength = true;
        } else if (name == "transfer-encoding") {
            head.chunked = value.find("chunked") != std::string::npos;
        } else if (name == "connection") {
            // Once a field has said "close", a later Connection field cannot take it back.
            head.closes = head.closes || value.find("close") != std::string::npos;
            keepAlive = value.find("keep-alive") != std::string::npos;
        }
    }
    // HTTP/1.0 closes after an answer unless keep-alive is agreed; HTTP/1.1 keeps the connection
    // open unless told otherwise.
    if (oldHttp && !keepAlive) head.closes = true;
    return {};
}

// The chunks from `body` on, joined into `answer`.
HttpAnswer readChunks(std::string_view body, HttpAnswer answer) {
    // For "4\r\nabcd\r\n0\r\n\r\n" the size line ends at 1, the data starts at 3 and the next size
    // line at 9; its 0 moves `at` to 12, where the blank line completes the answer.
    for (std::size_t at = 0;;) {
        const std::size_t end = body.find(lineEnd, at);
        if (end == std::string_view::npos) {
            // Without this bound a server could send an endless size line that never counts as
            // body.
            if (body.size() - at > 1024) return malformed("a chunk's size line is too long");
            return answer;
        }
        const std::string_view sizeLine = body.substr(at, end - at);
        std::uint64_t size = 0;
        // Anything after ";" is a chunk extension and is ignored: "1A;x=y" is 26 bytes.
        if (!number(trimmed(sizeLine.substr(0, sizeLine.find(';'))), 16, size)) return malformed("a chunk's size is no number");
        at = end + lineEnd.size();
        if (size == 0) {
            // Trailing fields, if any, end with a blank line.
            const bool ended = body.substr(at, lineEnd.size()) == lineEnd || body.find(headEnd, at) != std::string_view::npos;
            // All data is there by now, but the answer stays incomplete until the closing blank
            // line has arrived too.
            if (ended) answer.progress = HttpAnswer::Progress::complete;
            return answer;
        }
        // The joined body never exceeds the limit, so the subtraction cannot wrap. A size that
        // passes is also small enough for the sum in the next check not to overflow.
        if (size > httpBodyLimit - answer.body.size()) return malformed("the answer is longer than the meter reads");
        if (body.size() - at < size + lineEnd.size()) return answer;
        if (body.substr(at + size, lineEnd.size()) != lineEnd) return malformed("a chunk is longer than its size");
        answer.body.append(body.substr(at, size));
        at += size + lineEnd.size();
    }
}

}  // namespace

std::string httpRequestHead(std::string_view resource, std::string_view host, std::size_t length, bool chunked) {
    // A destination's name may come from the server: no byte of it can
    // end the request line or begin a field.
    std::string path;
    for (const char c : resource) {
        const auto byte = static_cast<unsigned char>(c);
        // The byte is compared as unsigned, so the bytes of a UTF-8 name count as above 0x7f and
        // are encoded: C3 BC becomes "%C3%BC". "/" stays as it is. "%" is encoded as well, so the
        // resource must come in unencoded: "%20" would turn into "%2520".
        if (byte > 0x20 && byte < 0x7f && c != '%' && c != '?' && c != '#') {
            path += c;
        } else {
            constexpr char digits[] = "0123456789ABCDEF";
            path += {'%', digits[byte >> 4], digits[byte & 15]};
        }
    }
    std::string head = "POST " + path + " HTTP/1.1\r\nHost: " + std::string(host) +
                       "\r\nContent-Type: application/ipp\r\n";
    // `length` is ignored for a chunked request, whose size is not known when the head is sent.
    head += chunked ? std::string("Transfer-Encoding: chunked\r\n") : "Content-Length: " + std::to_string(length) + "\r\n";
    return head + "\r\n";
}

std::string httpChunk(std::string_view data) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string size;
    // Digits are put in front, lowest first: 26 gives "A", then "1A". The test for an empty `size`
    // forces one round for zero, so empty data still gets its "0".
    for (std::size_t n = data.size(); size.empty() || n != 0; n /= 16) size.insert(size.begin(), digits[n % 16]);
    return size + "\r\n" + std::string(data) + "\r\n";
}

HttpAnswer parseHttpAnswer(std::string_view received, bool closed) {
    // Only an interim answer leads to another round, with its head already removed from
    // `received`.
    for (;;) {
        const std::size_t end = received.find(headEnd);
        if (end == std::string_view::npos) {
            if (received.size() > httpHeadLimit) return malformed("the answer's head is longer than the meter reads");
            return {};
        }
        // The head and its end may arrive in one piece, so the limit is checked here as well as
        // while the end is still awaited.
        if (end > httpHeadLimit) return malformed("the answer's head is longer than the meter reads");
        Head head;
        if (std::string fault = readHead(received.substr(0, end), head); !fault.empty()) return malformed(std::move(fault));
        received.remove_prefix(end + headEnd.size());
        // An interim answer (100 Continue): the answer follows it.
        if (head.status < 200) continue;
        HttpAnswer answer;
        answer.status = head.status;
        answer.closes = head.closes;
        // Chunks are looked at first, so a Content-Length sent beside them has no effect.
        if (head.chunked) return readChunks(received, std::move(answer));
        // 204 and 304 have no body. Without a length field `head.length` is 0, so they complete at
        // once instead of waiting for the server to close.
        if (head.hasLength || head.status == 204 || head.status == 304) {
            if (head.length > httpBodyLimit) return malformed("the answer is longer than the meter reads");
            // Status and `closes` are already filled in here, but `progress` stays incomplete and
            // the body empty.
            if (received.size() < head.length) return answer;
            answer.body = received.substr(0, head.length);
            answer.progress = HttpAnswer::Progress::complete;
            return answer;
        }
        // Neither length nor chunks: the body ends where the server closes.
        answer.closes = true;
        if (received.size() > httpBodyLimit) return malformed("the answer is longer than the meter reads");
        // Until the close there is no telling whether more follows, so the body is handed over
        // only then.
        if (closed) {
            answer.body = received;
            answer.progress = HttpAnswer::Progress::complete;
        }
        return answer;
    }
}

std::string httpStatusText(int status) {
    struct Name {
        int status;
        const char* text;
    };
    static constexpr Name names[] = {
        {200, "OK"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {408, "Request Timeout"},
        {411, "Length Required"},
        {413, "Request Entity Too Large"},
        {414, "URI Too Long"},
        {415, "Unsupported Media Type"},
        {417, "Expectation Failed"},
        {426, "Upgrade Required"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
        {505, "HTTP Version Not Supported"},
    };
    for (const Name& name : names) {
        if (name.status == status) return name.text;
    }
    return "HTTP status " + std::to_string(status);
}

}  // namespace taxameter
