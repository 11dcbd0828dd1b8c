// SPDX-License-Identifier: GPL-2.0-or-later
// The Windows host's pieces: its keys as the key mapping sees them, the
// wait on messages and wake-ups, the wall clock and the time of day, the
// settings as a Windows user has them, and why the precision check at
// start is needed on Windows' own threads.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/common/frame_pacer.h"
#include "platform/common/key_queue.h"
#include "platform/windows/local_time.h"
#include "platform/windows/message_wait.h"
#include "platform/windows/win32_key_names.h"
#include "platform/windows/windows_settings.h"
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

SYSTEMTIME systemTimeOf(std::int64_t fileTime) {
    FILETIME time{static_cast<DWORD>(fileTime), static_cast<DWORD>(static_cast<std::uint64_t>(fileTime) >> 32)};
    SYSTEMTIME utc{};
    EXPECT_TRUE(FileTimeToSystemTime(&time, &utc));
    return utc;
}

// The timer is armed with the wall clock as a FILETIME: Windows must read
// it as the same instant, rounded down, on either side of 1970.
TEST(LocalTime, TheWallClockAsWindowsReadsIt) {
    const std::int64_t second = 1798534859;  // 2026-12-29 09:00:59 UTC
    const SYSTEMTIME utc = systemTimeOf(fileTimeOfWallClock(second * 1000000000 + 499999999));
    EXPECT_EQ(utc.wYear, 2026);
    EXPECT_EQ(utc.wMonth, 12);
    EXPECT_EQ(utc.wDay, 29);
    EXPECT_EQ(utc.wHour, 9);
    EXPECT_EQ(utc.wMinute, 0);
    EXPECT_EQ(utc.wSecond, 59);
    EXPECT_EQ(utc.wMilliseconds, 499);
    const std::int64_t at1970 = fileTimeOfWallClock(0);
    EXPECT_EQ(fileTimeOfWallClock(99), at1970);
    EXPECT_EQ(fileTimeOfWallClock(100), at1970 + 1);
    EXPECT_EQ(fileTimeOfWallClock(-1), at1970 - 1);
    EXPECT_EQ(fileTimeOfWallClock(-100), at1970 - 1);
    EXPECT_EQ(fileTimeOfWallClock(-101), at1970 - 2);

    // The alarm for the clock text's next change, as the wait arms it, is
    // at the half second: the time of day read there rounds up.
    const std::int64_t alarm = nextClockTextChange(second * 1000000000 + 700000000);
    const SYSTEMTIME change = systemTimeOf(fileTimeOfWallClock(alarm + 99));
    EXPECT_EQ(change.wSecond, 0);
    EXPECT_EQ(change.wMilliseconds, 500);
}

int centisecondsOf(const ClockReading& r) {
    return ((r.hours * 60 + r.minutes) * 60 + r.seconds) * 100 + r.hundredths;
}

// The time of day and the wall clock the waits use are one clock: a
// reading lies between the wall-clock instants around it, in local time.
TEST(LocalTime, TheTimeOfDayIsTheWallClockInLocalTime) {
    const auto localOf = [](std::int64_t wall) {
        const std::int64_t count = fileTimeOfWallClock(wall);
        FILETIME utc{static_cast<DWORD>(count), static_cast<DWORD>(static_cast<std::uint64_t>(count) >> 32)};
        FILETIME local{};
        SYSTEMTIME time{};
        EXPECT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        EXPECT_TRUE(FileTimeToSystemTime(&local, &time));
        return ClockReading{time.wHour, time.wMinute, time.wSecond, time.wMilliseconds / 10};
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::int64_t before = wallClockNanoseconds();
        const ClockReading now = localTimeOfDay();
        const std::int64_t after = wallClockNanoseconds();
        const int from = centisecondsOf(localOf(before));
        const int to = centisecondsOf(localOf(after));
        if (to < from) continue;  // midnight passed meanwhile
        EXPECT_GE(centisecondsOf(now), from);
        EXPECT_LE(centisecondsOf(now), to);
        return;
    }
    FAIL() << "midnight passed three times";
}

TEST(WindowsSettings, TheFileIsInTheRoamingApplicationDataFolder) {
    EXPECT_EQ(windowsSettingsFilePath(L"C:\\Users\\J\u00f6rg\\AppData\\Roaming"),
              L"C:\\Users\\J\u00f6rg\\AppData\\Roaming\\taxameter\\taxameter.conf");
    EXPECT_EQ(windowsSettingsFilePath(L"D:\\"), L"D:\\taxameter\\taxameter.conf");
    EXPECT_EQ(windowsSettingsFilePath(L""), L"");
}

// A user whose name is outside the ANSI code page: the file in the folder
// %APPDATA% names is read, the variables are read as wide text, and both
// come out in UTF-8.
TEST(WindowsSettings, NamesOutsideTheAnsiCodePageComeThroughInUtf8) {
    namespace fs = std::filesystem;
    const fs::path appData = fs::temp_directory_path() /
                             (L"taxameter-\u0141ukasz-\u4e2d-" + std::to_wstring(GetCurrentProcessId()));
    fs::create_directories(appData / L"taxameter");
    std::ofstream(appData / L"taxameter" / L"taxameter.conf", std::ios::binary)
        << "printer = file:C:\\Berichte \xe2\x82\xac\\sitzung.prn\nscale = 2\nfill = whole\n";
    ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", appData.wstring().c_str()));
    ASSERT_TRUE(SetEnvironmentVariableW(L"TAXAMETER_SCALE", L"3"));
    ASSERT_TRUE(SetEnvironmentVariableW(L"TAXAMETER_PRINTER", L"printer:Drucker \u0141\u00f3d\u017a"));
    const HostSettings settings = windowsHostSettings();
    SetEnvironmentVariableW(L"TAXAMETER_SCALE", nullptr);
    SetEnvironmentVariableW(L"TAXAMETER_PRINTER", nullptr);
    fs::remove_all(appData);

    EXPECT_EQ(settings.problems, "");
    ASSERT_TRUE(settings.printer);
    EXPECT_EQ(settings.printer->value, "printer:Drucker \xc5\x81\xc3\xb3" "d\xc5\xba");
    ASSERT_TRUE(settings.scale);
    EXPECT_EQ(settings.scale->value, "3");
    ASSERT_TRUE(settings.fill);
    EXPECT_EQ(settings.fill->value, "whole");
    const std::u8string file = (appData / L"taxameter" / L"taxameter.conf").u8string();
    EXPECT_EQ(settings.fill->origin, std::string(file.begin(), file.end()) + ":3: fill");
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
