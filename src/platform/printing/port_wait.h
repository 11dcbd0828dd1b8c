// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What every printer port of every system shares: the limits of its waits
// and one wait for its printer, until a deadline, in slices of at most a
// tenth of a second, asking the host between them whether the program is to
// end (around poll() in the descriptor ports, from libcups' time-out
// callback in the CUPS port, on the worker of the Windows ports); and the
// words of a failing port.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/common/cp437.h"

namespace taxameter {

// How long a port waits for its printer, and how it learns that the
// program is asked to end meanwhile (closed window, SIGINT, SIGTERM,
// SIGHUP). A wait given up for that reason reports a time-out; the caller,
// seeing the request, ends the program normally.
struct PortWaits {
    // A byte the printer (device, file or print server) does not take.
    std::chrono::milliseconds byteTimeOut{5000};
    // A print server's answer to each request of a job.
    std::chrono::milliseconds serverTimeOut{5000};
    // The lock on a file or device that another program holds.
    std::chrono::milliseconds lockTimeOut{30000};
    // Asked at least every tenth of a second while a port waits; empty:
    // never.
    std::function<bool()> quitRequested;
};

class PortWait {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds slice{100};

    explicit PortWait(const PortWaits& waits) : waits_(waits) {}

    void begin(std::chrono::milliseconds limit) {
        limit_ = limit;
        deadline_ = Clock::now() + limit;
        quit_ = false;
        gaveUp_ = false;
    }

    // Whether to wait another slice: not once the deadline has passed, nor
    // when the host asks to quit (remembered in quit()).
    bool goOn() {
        quit_ = waits_.quitRequested && waits_.quitRequested();
        gaveUp_ = quit_ || Clock::now() >= deadline_;
        return !gaveUp_;
    }

    // The next slice in milliseconds, for poll(): at least 1, so that a
    // slice never turns into a busy loop.
    int sliceMilliseconds() const {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
        return static_cast<int>(std::clamp(left, std::chrono::milliseconds{1}, slice).count());
    }

    bool quit() const { return quit_; }
    // The wait ended at its deadline (not for a quit request).
    bool expired() const { return gaveUp_ && !quit_; }
    std::chrono::milliseconds limit() const { return limit_; }

private:
    const PortWaits& waits_;
    std::chrono::milliseconds limit_{0};
    Clock::time_point deadline_{};
    bool quit_ = false;
    bool gaveUp_ = false;
};

// The line a failing port gives: "printer NAME: REASON", in code page 437
// like every text for the terminal (names and reasons come in UTF-8).
inline std::string portFailure(std::string_view name, std::string_view reason) {
    return utf8ToCp437("printer " + std::string(name) + ": " + std::string(reason));
}

// A wait's limit as a reader wants it: "5 s", or "50 ms" below a second.
inline std::string durationText(std::chrono::milliseconds limit) {
    if (limit.count() % 1000 == 0) return std::to_string(limit.count() / 1000) + " s";
    return std::to_string(limit.count()) + " ms";
}

}  // namespace taxameter
