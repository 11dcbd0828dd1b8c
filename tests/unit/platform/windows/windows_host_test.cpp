// SPDX-License-Identifier: GPL-2.0-or-later
// The Windows host's pieces: its keys as the key mapping sees them, the
// wait on messages and wake-ups, and why the precision check at start is
// needed on Windows' own threads.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "platform/common/key_queue.h"
#include "platform/windows/message_wait.h"
#include "platform/windows/win32_key_names.h"
#include "services/extended/extended.h"

namespace taxameter {
namespace {

TEST(WindowsKeys, VirtualKeysMapToThePcKeys) {
    struct Case {
        unsigned virtualKey;
        KeyModifiers modifiers;
        KeyAction action;
        HostKey key;
    };
    const KeyModifiers none{};
    const KeyModifiers ctrl{true, false, false, false};
    const KeyModifiers alt{false, false, true, false};
    const KeyModifiers numLock{false, false, false, true};
    const Case cases[] = {
        {VK_RETURN, none, KeyAction::deliver, {13, 28}},
        {VK_RETURN, alt, KeyAction::toggleFullscreen, {}},
        {VK_ESCAPE, none, KeyAction::deliver, {27, 1}},
        {VK_BACK, none, KeyAction::deliver, {8, 14}},
        {VK_TAB, none, KeyAction::deliver, {9, 15}},
        {VK_F1, none, KeyAction::deliver, {0, 59}},
        {VK_F2, none, KeyAction::deliver, {0, 60}},
        {VK_F10, none, KeyAction::deliver, {0, 68}},
        {VK_F12, none, KeyAction::deliver, {0, 134}},
        {VK_UP, none, KeyAction::deliver, {0, 72}},
        {VK_NEXT, none, KeyAction::deliver, {0, 81}},
        {VK_DELETE, none, KeyAction::deliver, {0, 83}},
        // Ctrl+Pause comes as VK_CANCEL; the host adds Ctrl.
        {VK_CANCEL, ctrl, KeyAction::breakKey, {}},
        {VK_PAUSE, ctrl, KeyAction::breakKey, {}},
        {VK_PAUSE, none, KeyAction::none, {}},
        // The keypad's decimal key types the point, in every layout.
        {VK_DECIMAL, numLock, KeyAction::deliverForText, {'.', 83}},
        {VK_SEPARATOR, numLock, KeyAction::deliverForText, {'.', 83}},
        {'C', ctrl, KeyAction::deliver, {3, 0}},
        {'P', none, KeyAction::none, {}},  // comes as WM_CHAR
        {VK_ADD, none, KeyAction::none, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.virtualKey);
        const MappedKey mapped = mapKeyPress(keyNameOfVirtualKey(c.virtualKey), c.modifiers);
        EXPECT_EQ(mapped.action, c.action);
        EXPECT_EQ(mapped.key.character, c.key.character);
        EXPECT_EQ(mapped.key.scan, c.key.scan);
    }
}

TEST(WindowsKeys, TheKeypadDecimalInTheGermanLayoutTypesAPoint) {
    // The German layout's keypad key sends VK_DECIMAL and then WM_CHAR ",".
    KeyQueue queue;
    queueKeyPress(queue, keyNameOfVirtualKey(VK_DECIMAL), KeyModifiers{false, false, false, true});
    queueTextInput(queue, ",");
    ASSERT_EQ(queue.keys.size(), 1U);
    EXPECT_EQ(takeKey(queue).character, '.');
}

TEST(MessageWait, EndsForAWakeUpFromAnotherThreadAndForAMessage) {
    MSG drain;
    while (PeekMessageW(&drain, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_FALSE(waitForMessages(0).wokenUp);
    std::thread waker([] {
        Sleep(20);
        wakeUpWaits();
    });
    const MessagesReady woken = waitForMessages(60LL * 1000 * 1000 * 1000);
    waker.join();
    EXPECT_TRUE(woken.wokenUp);
    EXPECT_FALSE(woken.messages);

    PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0);
    const MessagesReady posted = waitForMessages(60LL * 1000 * 1000 * 1000);
    EXPECT_TRUE(posted.messages);
    EXPECT_FALSE(posted.wokenUp);
    while (PeekMessageW(&drain, nullptr, 0, 0, PM_REMOVE)) {
    }

    // A wake-up is taken by the wait it ends.
    EXPECT_FALSE(waitForMessages(1000000).wokenUp);
}

// The alarm is a time on the wall clock: a wait ends there, not before
// (the time of day read then already shows it), and at once for one that
// has passed.
TEST(MessageWait, EndsAtTheAlarmOnTheWallClock) {
    const std::int64_t alarm = wallClockNanoseconds() + 30 * 1000 * 1000;
    const MessagesReady reached = waitForMessages(noTimeout, alarm);
    EXPECT_TRUE(reached.wallClock);
    EXPECT_GE(wallClockNanoseconds(), alarm);

    EXPECT_TRUE(waitForMessages(noTimeout, wallClockNanoseconds() - 1000).wallClock);
    // A time-out before the alarm ends the wait first.
    const MessagesReady timedOut = waitForMessages(1000000, wallClockNanoseconds() + 60LL * 1000 * 1000 * 1000);
    EXPECT_FALSE(timedOut.wallClock);
    EXPECT_FALSE(timedOut.wokenUp);
}

TEST(MessageWait, TheClockRunsForward) {
    const std::uint64_t before = monotonicNanoseconds();
    Sleep(2);
    EXPECT_GT(monotonicNanoseconds(), before);
}

DWORD WINAPI precisionOfThisThread(void* holds) {
    *static_cast<bool*>(holds) = extendedPrecisionHolds();
    return 0;
}

// Windows starts its own threads with the x87 unit at 53 bits; the C++
// runtime's main thread and std::thread have 64. The check at start tells.
TEST(ExtendedPrecision, WindowsOwnThreadsFailTheCheck) {
    EXPECT_TRUE(extendedPrecisionHolds());
    bool onStdThread = false;
    std::thread([&onStdThread] { onStdThread = extendedPrecisionHolds(); }).join();
    EXPECT_TRUE(onStdThread);
    bool onRawThread = true;
    const HANDLE thread = CreateThread(nullptr, 0, precisionOfThisThread, &onRawThread, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_FALSE(onRawThread);
}

}  // namespace
}  // namespace taxameter
