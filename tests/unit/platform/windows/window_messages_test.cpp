// SPDX-License-Identifier: GPL-2.0-or-later
// What Windows sends the host's window and its console that no test can
// make Windows itself send here: a change of the display's DPI, the end of
// the session, a console's Ctrl+C. Sent to the real window of a real host,
// and the session's end to the running program's.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/windows/end_requests.h"
#include "platform/windows/win32_platform.h"

namespace taxameter {
namespace {

constexpr int pictureWidth = 640;
constexpr int pictureHeight = 480;

// A host with its window open at scale 1 and a picture shown: black, with
// one white pixel at the picture's top left corner.
class HostWindow : public ::testing::Test {
protected:
    void SetUp() override {
        _putenv_s("TAXAMETER_SCALE", "1");
        host = std::make_unique<Win32Platform>();
        std::string whyNot;
        ASSERT_TRUE(host->openGraphics(whyNot)) << whyNot;
        window = FindWindowW(L"Sitzungstaxameter", nullptr);
        ASSERT_NE(window, nullptr);
        pixels[0] = 15;
        palette[15] = 63;  // the EGA colour number of white
        show();
    }
    // Presents keep most of a display frame apart.
    void show() {
        Sleep(20);
        ++version;
        host->pump(FrameView{pixels.data(), palette.data(), version});
    }
    COLORREF shownAt(int x, int y) const {
        const HDC dc = GetDC(window);
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return colour;
    }
    SIZE client() const {
        RECT area;
        GetClientRect(window, &area);
        return SIZE{area.right, area.bottom};
    }
    std::unique_ptr<Win32Platform> host;
    HWND window = nullptr;
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(pictureWidth * pictureHeight, 0);
    std::vector<std::uint8_t> palette = std::vector<std::uint8_t>(16, 0);
    std::uint64_t version = 0;
};

TEST_F(HostWindow, TakesTheRectangleWindowsProposesForANewDpi) {
    const SIZE before = client();
    EXPECT_EQ(before.cx, pictureWidth);
    EXPECT_EQ(shownAt(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(shownAt(1, 1), RGB(0, 0, 0));
    RECT proposed{0, 0, 2 * pictureWidth, 2 * pictureHeight};
    AdjustWindowRectEx(&proposed, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE, 0);
    OffsetRect(&proposed, 40 - proposed.left, 30 - proposed.top);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&proposed));
    RECT now;
    GetWindowRect(window, &now);
    EXPECT_TRUE(EqualRect(&now, &proposed));
    const SIZE after = client();
    EXPECT_EQ(after.cx, 2 * pictureWidth);
    EXPECT_EQ(after.cy, 2 * pictureHeight);
    // The picture follows at twice the size: its corner pixel is 2 x 2.
    EXPECT_EQ(shownAt(1, 1), RGB(0, 0, 0));
    show();
    EXPECT_EQ(shownAt(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(shownAt(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(shownAt(2, 2), RGB(0, 0, 0));
}

TEST_F(HostWindow, ACtrlCOnTheConsoleIsARequestToEnd) {
    // A console of its own, as a program started from one has.
    FreeConsole();
    ASSERT_TRUE(AllocConsole()) << GetLastError();
    EXPECT_FALSE(host->quitRequested());
    // The handler runs on a thread of its own.
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    for (int i = 0; i < 200 && !endRequested(); ++i) Sleep(10);
    EXPECT_TRUE(host->quitRequested());
}

TEST_F(HostWindow, TheSessionsEndIsARequestToEnd) {
    EXPECT_FALSE(host->quitRequested());
    EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    EXPECT_TRUE(endRequested());
    EXPECT_TRUE(host->quitRequested());
}

TEST_F(HostWindow, AnEndedSessionIsARequestToEndAndACancelledOneIsNot) {
    SendMessageW(window, WM_ENDSESSION, FALSE, 0);
    EXPECT_FALSE(host->quitRequested());
    SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(host->quitRequested());
}

// Not a test of its own: the e2e test runs it while the program runs, with
// the program's Wine prefix, and then expects the program's normal end.
TEST(RunningProgram, DISABLED_IsToldTheSessionEnds) {
    const HWND window = FindWindowW(L"Sitzungstaxameter", nullptr);
    ASSERT_NE(window, nullptr);
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_EQ(answer, TRUE);
    SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer);
}

// Not a test of its own either: starts the program named by
// TAXAMETER_PROGRAM (a path of this machine's) from this test's console,
// which the program attaches to, waits for its window, and sends the
// console Ctrl+C. The program's normal end follows: status 0.
TEST(RunningProgram, DISABLED_EndsForACtrlCOnItsConsole) {
    const char* program = std::getenv("TAXAMETER_PROGRAM");
    ASSERT_NE(program, nullptr);
    std::wstring command = L"\"Z:";
    for (const char* c = program; *c != '\0'; ++c) command += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    command += L"\"";
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    // No standard streams of its own: it attaches to this console, as when
    // started from a command prompt.
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        << GetLastError();
    HWND window = nullptr;
    for (int i = 0; i < 300 && window == nullptr; ++i) {
        Sleep(100);
        window = FindWindowW(L"Sitzungstaxameter", nullptr);
    }
    EXPECT_NE(window, nullptr);
    Sleep(500);
    // Not this process: it only sends.
    SetConsoleCtrlHandler(nullptr, TRUE);
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    const DWORD ended = WaitForSingleObject(started.hProcess, 15000);
    if (ended != WAIT_OBJECT_0) TerminateProcess(started.hProcess, 99);
    DWORD status = 99;
    GetExitCodeProcess(started.hProcess, &status);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    EXPECT_EQ(ended, WAIT_OBJECT_0);
    EXPECT_EQ(status, 0U);
}

}  // namespace
}  // namespace taxameter
