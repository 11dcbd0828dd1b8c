// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix/input_wait.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

namespace taxameter {
namespace {

struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(ends), 0); }
    ~Pipe() {
        close(ends[0]);
        close(ends[1]);
    }
};

constexpr std::int64_t tenSeconds = 10'000'000'000;

TEST(InputWait, DataOnTheConnectionEndsTheWait) {
    Pipe connection;
    EXPECT_FALSE(waitForInput(connection.ends[0], 0).connection);
    ASSERT_EQ(write(connection.ends[1], "x", 1), 1);
    const InputReady ready = waitForInput(connection.ends[0], tenSeconds);
    EXPECT_TRUE(ready.connection);
    EXPECT_FALSE(ready.wokenUp);
}

TEST(InputWait, AWakeUpFromAnotherThreadEndsTheWaitOnceAndIsTaken) {
    Pipe connection;
    std::thread waker([] { wakeUpWaits(); });
    const InputReady ready = waitForInput(connection.ends[0], tenSeconds);
    waker.join();
    EXPECT_TRUE(ready.wokenUp);
    EXPECT_FALSE(ready.connection);
    wakeUpWaits();
    wakeUpWaits();  // two wake-ups before a wait end it once
    EXPECT_TRUE(waitForInput(-1, tenSeconds).wokenUp);
    EXPECT_FALSE(waitForInput(-1, 0).wokenUp);
}

TEST(InputWait, TheAlarmEndsTheWaitAtItsTimeOfTheWallClock) {
    Pipe connection;
    const std::int64_t at = wallClockNanoseconds() + 20'000'000;
    const InputReady ready = waitForInput(connection.ends[0], noTimeout, at);
    EXPECT_TRUE(ready.wallClock);
    EXPECT_FALSE(ready.connection);
    EXPECT_GE(wallClockNanoseconds(), at);
    // An alarm in the past ends the wait at once; a time-out ends it before
    // a later alarm, and says nothing of the wall clock.
    EXPECT_TRUE(waitForInput(-1, tenSeconds, at).wallClock);
    EXPECT_FALSE(waitForInput(-1, 1'000'000, wallClockNanoseconds() + tenSeconds).wallClock);
    // The alarm of an earlier wait does not end a wait without one.
    EXPECT_FALSE(waitForInput(-1, 30'000'000).wallClock);
}

}  // namespace
}  // namespace taxameter
