// SPDX-License-Identifier: GPL-2.0-or-later
// The CUPS port's own HTTP: answers read from what has arrived (lengths,
// chunks, interim answers, a server that closes), what is too long or no
// HTTP, the names of refusals; and the connection's waits against a server
// that keeps sending or refuses.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/printing/cups/cups_connection.h"
#include "platform/printing/cups/http_message.h"

namespace taxameter {
namespace {

using Progress = HttpAnswer::Progress;
using namespace std::chrono_literals;

// Each row gives the bytes that have arrived and whether the server has closed. An answer with
// neither a length nor chunks ends only at the close, so the same bytes "\r\nab" are incomplete
// with closed false and complete, with body "ab", with closed true.
TEST(HttpAnswer, IsReadWholeHoweverItIsFramed) {
    struct Case {
        const char* name;
        std::string received;
        bool closed;
        Progress progress;
        // Stays 0 until a final head is whole: "head, part" already holds "200 OK" but no blank
        // line, and interim 100 answers do not count.
        int status;
        // True where the connection cannot carry another request: "Connection: close", HTTP/1.0
        // without Keep-Alive, or a body that runs until the close.
        bool closes;
        std::string body;
    };
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    // The chunk rows also cover what surrounds the data: in "3\r\nabc" and "2;x=y\r\nde" the
    // extension after the semicolon is dropped, giving "abcde", and a trailer after the last chunk
    // adds nothing to the body. "Chunked" with a capital counts too.
    const Case cases[] = {
        {"length", ok + "Content-Length: 3\r\n\r\nabc", false, Progress::complete, 200, false, "abc"},
        {"length, part", ok + "Content-Length: 3\r\n\r\nab", false, Progress::incomplete, 200, false, ""},
        {"head, part", ok + "Content-Len", false, Progress::incomplete, 0, false, ""},
        {"chunks", ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2;x=y\r\nde\r\n0\r\n\r\n", false,
         Progress::complete, 200, false, "abcde"},
        {"chunks with a trailer", ok + "Transfer-Encoding: Chunked\r\n\r\n1\r\na\r\n0\r\nX-T: 1\r\n\r\n", false,
         Progress::complete, 200, false, "a"},
        {"chunks, no last", ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", false, Progress::incomplete, 200,
         false, "abc"},
        {"chunks, last without its blank line", ok + "Transfer-Encoding: chunked\r\n\r\n0\r\n", false,
         Progress::incomplete, 200, false, ""},
        {"interim answers first",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 100 Continue\r\n\r\n" + ok + "Content-Length: 1\r\n\r\nz", false,
         Progress::complete, 200, false, "z"},
        {"only interim answers", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 100 Continue\r\n\r\n", false,
         Progress::incomplete, 0, false, ""},
        {"closes", ok + "Connection: close\r\nContent-Length: 0\r\n\r\n", false, Progress::complete, 200, true, ""},
        {"HTTP/1.0 closes", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", false, Progress::complete, 200, true, ""},
        {"HTTP/1.0 kept alive", "HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 0\r\n\r\n", false,
         Progress::complete, 200, false, ""},
        {"until closed, open", ok + "\r\nab", false, Progress::incomplete, 200, true, ""},
        {"until closed", ok + "\r\nab", true, Progress::complete, 200, true, "ab"},
        {"a refusal", "HTTP/1.1 403 Forbidden\r\nContent-Length: 2\r\n\r\nno", false, Progress::complete, 403, false,
         "no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpAnswer answer = parseHttpAnswer(c.received, c.closed);
        EXPECT_EQ(answer.progress, c.progress) << answer.fault;
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.closes, c.closes);
        // The body counts only once the answer is complete; the "abc" in the row "chunks, no last"
        // is therefore not compared.
        if (c.progress == Progress::complete) {
            EXPECT_EQ(answer.body, c.body);
        }
    }
}

TEST(HttpAnswer, WhatIsNoHttpOrTooLongIsMalformed) {
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    // The server is still open in all of these, so the verdict must come from the bytes at hand
    // and not from waiting for more. A chunk of size 1 followed by "abc" fails because a line end
    // must follow the "a"; a length of httpBodyLimit + 1 is refused before a byte of the body has
    // come; the 2000 digits are a chunk size whose line never ends.
    const std::string cases[] = {
        "SSH-2.0-OpenSSH\r\n\r\n",
        "HTTP/1.1 2x0 OK\r\n\r\n",
        ok + "Content-Length: -1\r\n\r\n",
        ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n",
        ok + "Transfer-Encoding: chunked\r\n\r\n1\r\nabc\r\n",
        ok + "X-Endless: " + std::string(httpHeadLimit, 'a'),
        ok + "Content-Length: " + std::to_string(httpBodyLimit + 1) + "\r\n\r\n",
        ok + "Transfer-Encoding: chunked\r\n\r\n" + std::string(2000, '1'),
        ok + "\r\n" + std::string(httpBodyLimit + 1, 'a'),
    };
    for (const std::string& received : cases) {
        // Cut to 60 characters, as some cases are as long as the head or body limit.
        SCOPED_TRACE(received.substr(0, 60));
        const HttpAnswer answer = parseHttpAnswer(received, false);
        EXPECT_EQ(answer.progress, Progress::malformed);
        EXPECT_FALSE(answer.fault.empty());
    }
}

TEST(HttpRequest, HeadAndChunks) {
    EXPECT_EQ(httpRequestHead("/printers/Buero", "localhost", 12, false),
              "POST /printers/Buero HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/ipp\r\n"
              "Content-Length: 12\r\n\r\n");
    // With the last argument true the length is left out and chunked framing is announced; a head
    // carries one or the other.
    EXPECT_EQ(httpRequestHead("/", "10.0.0.1:631", 0, true),
              "POST / HTTP/1.1\r\nHost: 10.0.0.1:631\r\nContent-Type: application/ipp\r\n"
              "Transfer-Encoding: chunked\r\n\r\n");
    // A name from the server cannot end the request line.
    EXPECT_EQ(httpRequestHead("/printers/B\xc3\xbc ro\r\nX: 1%?#", "localhost", 0, false),
              "POST /printers/B%C3%BC%20ro%0D%0AX:%201%25%3F%23 HTTP/1.1\r\nHost: localhost\r\n"
              "Content-Type: application/ipp\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(httpChunk("abc"), "3\r\nabc\r\n");
    // Chunk sizes are hexadecimal: 2048 is 800.
    EXPECT_EQ(httpChunk(std::string(2048, 'x')), "800\r\n" + std::string(2048, 'x') + "\r\n");
    // An empty piece is the last chunk, so sending one in the middle of a body would end it there.
    EXPECT_EQ(httpChunk({}), "0\r\n\r\n");
    // What the meter sends, it reads back.
    const std::string received = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + httpChunk("abc") + httpChunk({});
    EXPECT_EQ(parseHttpAnswer(received, false).body, "abc");
}

TEST(HttpStatus, RefusalsAreNamedAsHttpNamesThem) {
    EXPECT_EQ(httpStatusText(401), "Unauthorized");
    EXPECT_EQ(httpStatusText(403), "Forbidden");
    EXPECT_EQ(httpStatusText(426), "Upgrade Required");
    EXPECT_EQ(httpStatusText(500), "Internal Server Error");
    EXPECT_EQ(httpStatusText(301), "Moved Permanently");
    // A status without a name is given by its number.
    EXPECT_EQ(httpStatusText(599), "HTTP status 599");
}

TEST(CupsServer, IsNamedWithItsPort) {
    EXPECT_EQ(cupsServerLabel({"/run/cups/cups.sock", 631}), "/run/cups/cups.sock");
    EXPECT_EQ(cupsServerLabel({"127.0.0.1", 9}), "127.0.0.1:9");
    // The brackets keep the colons of an IPv6 address apart from the one before the port. A socket
    // path, above, is shown without any port.
    EXPECT_EQ(cupsServerLabel({"::1", 631}), "[::1]:631");
    // Control characters are written out, ESC as \e and BEL as \x07, so that a server name cannot
    // steer the terminal.
    EXPECT_EQ(cupsServerLabel({"drucker\x1b]0;x\a", 631}), "drucker\\e]0;x\\x07:631");
}

TEST(CupsConnection, ARefusedConnectionGivesTheTrueReason) {
    const PortWaits waits;
    PortWait wait(waits);
    wait.begin(1000ms);
    CupsConnection connection;
    // Nothing listens on the discard port.
    EXPECT_EQ(connectToServer(connection, {"127.0.0.1", 9}, wait), Exchange::failed);
    EXPECT_EQ(connection.reason, "Connection refused");
    // A host that is a path is reached as a Unix socket. The same connection object is used again,
    // and its reason must be that of this attempt, not of the one before.
    EXPECT_EQ(connectToServer(connection, {"/nonexistent/taxameter/cups.sock", 631}, wait), Exchange::failed);
    EXPECT_EQ(connection.reason, "No such file or directory");
}

// A server on a Unix socket that, once a client connects, sends `piece`
// every 20 ms until the client goes.
class TricklingServer {
public:
    // The socket is bound and listening before the thread starts, so a client can connect as soon
    // as the constructor returns, even if accept() has not been reached yet. A socket file left at
    // the path would make bind() fail, hence the unlink first.
    explicit TricklingServer(std::string piece) : piece_(std::move(piece)) {
        path_ = (std::filesystem::temp_directory_path() / ("taxameter-trickle-" + std::to_string(::getpid()))).string();
        ::unlink(path_.c_str());
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 1), 0);
        thread_ = std::thread([this] {
            const int client = ::accept(listener_, nullptr, nullptr);
            // MSG_NOSIGNAL makes a send to a client that has gone return an error, which ends the
            // loop, instead of raising SIGPIPE and killing the test program.
            while (!stop_ && ::send(client, piece_.data(), piece_.size(), MSG_NOSIGNAL) > 0) {
                std::this_thread::sleep_for(20ms);
            }
            ::close(client);
        });
    }
    // The order matters: the flag ends a running loop, the shutdown wakes an accept() that no
    // client has answered, and only after the join is the listener closed, so that the thread
    // never works on a closed descriptor.
    ~TricklingServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
        ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string piece_;
    std::string path_;
    int listener_ = -1;
    // Atomic because the destructor sets it while the server's thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// An answer that keeps coming ends the wait at its limit, or at once when
// the program is asked to end: the limit holds for the whole answer.
TEST(CupsConnection, AnAnswerThatKeepsComingEndsTheWait) {
    // None of these ever becomes a whole answer, however often it is repeated: interim answers
    // without a final one, a status line that does not end, a head without its blank line.
    // Something arrives every 20 ms, so a limit that began anew with each read would never be
    // reached.
    const std::string pieces[] = {"HTTP/1.1 100 Continue\r\n\r\n", "H", "HTTP/1.1 200 OK\r\nX-More: a\r\n"};
    for (const std::string& piece : pieces) {
        for (const bool quit : {false, true}) {
            SCOPED_TRACE(piece + (quit ? " quit" : " limit"));
            TricklingServer server(piece);
            const auto start = std::chrono::steady_clock::now();
            PortWaits waits;
            if (quit) waits.quitRequested = [start] { return std::chrono::steady_clock::now() - start > 200ms; };
            PortWait wait(waits);
            // With a quit the limit is 5000 ms, so an end within the 1000 ms checked below can
            // only come from the quit request at 200 ms; without one it comes from the limit of
            // 400 ms.
            wait.begin(quit ? 5000ms : 400ms);
            CupsConnection connection;
            ASSERT_EQ(connectToServer(connection, {server.path(), 631}, wait), Exchange::done) << connection.reason;
            HttpAnswer answer;
            EXPECT_EQ(receiveAnswer(connection, answer, wait), Exchange::gaveUp);
            EXPECT_EQ(wait.quit(), quit);
            EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
        }
    }
}

}  // namespace
}  // namespace taxameter
