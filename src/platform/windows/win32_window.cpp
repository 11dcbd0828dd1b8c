// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/win32_window.h"

#include <algorithm>
#include <string>

#include "platform/win32/wide_text.h"
#include "platform/common/window_title.h"
#include "platform/windows/end_requests.h"
#include "platform/windows/gdi_presenter.h"
#include "platform/windows/local_time.h"
#include "platform/windows/message_wait.h"
#include "platform/windows/win32_key_names.h"

namespace taxameter {

namespace {

// Turns Windows' messages into the host's input and gives the host loop its window, waits and
// clocks. open() hands the object to CreateWindowExW, and windowProcedure keeps that pointer in
// the window's user data to route messages to message(). The queue is emptied by takeArrived(),
// which sleep() calls too; what arrives ends as flags or queued keys in input_, for the loop to
// act on. window_ decides whether a message is handled here: it is null while closed, a
// placeholder during creation and the real handle in between.
constexpr wchar_t windowClass[] = L"Sitzungstaxameter";
constexpr int defaultRefreshHz = 60;
constexpr int iconResource = 1;  // taxameter.rc

// The high bit means down. GetKeyState goes by the messages taken from the queue so far, so a
// modifier fits the key message being handled even if it was released since.
bool held(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// A reported frequency of 0 or 1 stands for the hardware's default rate and is no number of hertz,
// so it gives 60, as a failed query does.
int refreshRate() {
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency > 1) {
        return static_cast<int>(mode.dmDisplayFrequency);
    }
    return defaultRefreshHz;
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE brings the pointer given to CreateWindowExW. A message sent before it finds no
    // owner and gets Windows' default handling.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* owner = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return owner->message(window, message, wParam, lParam);
}

}  // namespace

Win32Window::Win32Window(HostInput& input, GdiPresenter& presenter) : input_(input), presenter_(presenter) {
    // Windows requires the length to be set before a placement is read or written.
    windowed_.length = sizeof(WINDOWPLACEMENT);
    installEndRequestHandlers();
}

Win32Window::~Win32Window() {
    close();
    programEnding();
}

LRESULT Win32Window::message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The window being made (its handle not yet known) and the window gone
    // are Windows' own.
    if (window_ != window) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_CLOSE:
            // The run ends through its normal end, which closes the window.
            input_.closed = true;
            return 0;
        case WM_QUERYENDSESSION:
            requestEnd();
            // TRUE lets the end of the session go on.
            return TRUE;
        case WM_ENDSESSION:
            if (wParam != 0) requestEnd();
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paintStruct;
            const HDC dc = BeginPaint(window, &paintStruct);
            // BeginPaint marks the area as painted, so Windows would not ask for it again; when
            // nothing could be copied, the flag asks the host for a new picture instead.
            if (!presenter_.copyToWindow(dc, paintStruct.rcPaint)) input_.repaint = true;
            EndPaint(window, &paintStruct);
            return 0;
        }
        case WM_TIMECHANGE:
            // The wall clock was set: the wait this message ends measures
            // the clock's next change anew.
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the picture covers all of it
        case WM_SIZE:
            input_.repaint = true;
            return 0;
        case WM_DPICHANGED: {
            // Windows proposes the window's place at the new DPI; the
            // picture takes the scale that fits the new client area.
            const auto* proposed = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, proposed->left, proposed->top, proposed->right - proposed->left,
                         proposed->bottom - proposed->top, SWP_NOZORDER | SWP_NOACTIVATE);
            input_.repaint = true;
            return 0;
        }
        // Bit 30: the key was down before, the message is its autorepeat.
        case WM_KEYDOWN:
            keyDown(wParam, false, (lParam & (1L << 30)) != 0);
            return 0;
        case WM_SYSKEYDOWN:
            // The key is queued before Windows gets its turn. Enter and F10 stop here, since the
            // default handling of F10 would enter the menu mode and take the keys that follow.
            keyDown(wParam, true, (lParam & (1L << 30)) != 0);
            // Alt+F4 and the window menu stay Windows' own.
            if (wParam == VK_RETURN || wParam == VK_F10) return 0;
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_CHAR:
            character(static_cast<wchar_t>(wParam));
            return 0;
        case WM_SYSCHAR:
            // Alt+Enter would beep for a menu that is not there.
            if (wParam == VK_RETURN) return 0;
            return DefWindowProcW(window, message, wParam, lParam);
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

void Win32Window::keyDown(WPARAM virtualKey, bool system, bool repeat) {
    // Alt counts only for a system key message. AltGr comes as Ctrl and Alt together in a plain
    // WM_KEYDOWN, and so shows as Ctrl alone. The low bit of Num Lock is its toggle state.
    KeyModifiers modifiers{held(VK_CONTROL), held(VK_SHIFT), system && held(VK_MENU), (GetKeyState(VK_NUMLOCK) & 1) != 0};
    // Ctrl+Pause arrives as VK_CANCEL, by then with Ctrl taken for granted.
    if (virtualKey == VK_CANCEL) modifiers.ctrl = true;
    if (queueKeyPress(input_.keys, keyNameOfVirtualKey(static_cast<unsigned>(virtualKey)), modifiers, repeat) ==
        KeyAction::toggleFullscreen) {
        setFullscreen(!fullscreen_);
    }
}

// Characters beyond the first plane come as two UTF-16 units.
void Win32Window::character(wchar_t unit) {
    // The first half only waits for its partner: U+1F600 comes as D83D, kept here, then DE00,
    // which completes the pair. A first half followed by anything else is dropped.
    if (unit >= 0xD800 && unit < 0xDC00) {
        highSurrogate_ = unit;
        return;
    }
    wchar_t pair[2] = {highSurrogate_, unit};
    const bool second = highSurrogate_ != 0 && unit >= 0xDC00 && unit < 0xE000;
    highSurrogate_ = 0;
    queueTextInput(input_.keys, utf8OfWide(second ? std::wstring_view(pair, 2) : std::wstring_view(&unit, 1)));
}

void Win32Window::takeArrived() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // TranslateMessage posts the WM_CHAR of a key press to the same queue, so this loop picks
        // it up as well.
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Messages that arrive meanwhile are handled at once.
SleepEnd Win32Window::sleep(WaitKind /*kind*/, const SleepStep& step) {
    // The step's limits are passed on untranslated, so the "none" values of both sides must be
    // equal.
    static_assert(noTimeout == noSleepLimit && noAlarm == noSleepLimit);
    // After a wake-up the messages stay queued until the next takeArrived().
    if (waitForMessages(step.timeout, step.alarm).wokenUp) return SleepEnd::woken;
    takeArrived();
    return SleepEnd::slept;
}

// The qualified name reaches the free function; without it the method would call itself.
bool Win32Window::endRequested() const { return taxameter::endRequested(); }

std::uint64_t Win32Window::monotonicNow() const { return monotonicNanoseconds(); }

std::int64_t Win32Window::wallNow() const { return wallClockNanoseconds(); }

ClockReading Win32Window::timeOfDay() { return localTimeOfDay(); }

void Win32Window::setFullscreen(bool on) {
    if (window_ == nullptr || on == fullscreen_) return;
    fullscreen_ = on;
    input_.repaint = true;
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    if (on) {
        // The placement is saved while the frame is still there, for the way back.
        GetWindowPlacement(window_, &windowed_);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(MONITORINFO);
        GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
        SetWindowLongPtrW(window_, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW));
        // rcMonitor is the whole display, the taskbar's strip included, unlike the work area used
        // in open().
        SetWindowPos(window_, HWND_TOP, monitor.rcMonitor.left, monitor.rcMonitor.top,
                     monitor.rcMonitor.right - monitor.rcMonitor.left, monitor.rcMonitor.bottom - monitor.rcMonitor.top,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        SetWindowLongPtrW(window_, GWL_STYLE, style | WS_OVERLAPPEDWINDOW);
        SetWindowPlacement(window_, &windowed_);
        // Nothing moves here: SWP_FRAMECHANGED makes Windows work out the frame again after the
        // change of style.
        SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
}

void Win32Window::showCaption(std::string_view caption) {
    if (window_ == nullptr) return;
    SetWindowTextW(window_, wideOfUtf8(windowTitleFor(caption).utf8).c_str());
}

bool Win32Window::open(WindowSettings& settings, std::string_view caption, std::string& whyNot) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW type{};
    type.cbSize = sizeof(type);
    type.style = CS_HREDRAW | CS_VREDRAW;
    type.lpfnWndProc = windowProcedure;
    type.hInstance = instance;
    type.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(iconResource));
    type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    type.lpszClassName = windowClass;
    // close() leaves the class registered, so a second open() finds it there and goes on.
    if (RegisterClassExW(&type) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        whyNot = "cannot open the window (RegisterClassEx failed with error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    // The window appears centred in the work area of the main display.
    RECT work{};
    // With an empty work area both differences below are negative, and the window goes to 0,0.
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) work = RECT{};
    const DWORD style = WS_OVERLAPPEDWINDOW;
    const WindowSize client = windowSizeFor(settings, work.right - work.left, work.bottom - work.top);
    RECT frame{0, 0, client.width, client.height};
    // Grows the client size to the outer size; left and top become negative, hence the
    // subtractions.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // A window 1000 wide in a work area of 1920 starts 460 from its left edge; one wider than the
    // area starts at the edge, not beyond it.
    const int left = work.left + std::max(0, static_cast<int>(work.right - work.left) - width) / 2;
    const int top = work.top + std::max(0, static_cast<int>(work.bottom - work.top) - height) / 2;
    // The messages of the window being made come before its handle is
    // known.
    window_ = reinterpret_cast<HWND>(-1);
    const HWND made = CreateWindowExW(0, windowClass, wideOfUtf8(windowTitleFor(caption).utf8).c_str(), style, left,
                                      top, width, height, nullptr, nullptr, instance, this);
    if (made == nullptr) {
        // Takes the placeholder back, so that isOpen() is false and close() does nothing.
        window_ = nullptr;
        whyNot = "cannot open the window (CreateWindowEx failed with error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    window_ = made;
    // Attached before the window is shown, because showing it brings paint messages that call the
    // presenter.
    presenter_.attach(made, settings.fill);
    refreshHz_ = refreshRate();
    // A new window has its frame, however the last one was closed; a stale true would make
    // setFullscreen(true) return at once.
    fullscreen_ = false;
    ShowWindow(made, SW_SHOWNORMAL);
    SetForegroundWindow(made);
    if (settings.fullscreen) setFullscreen(true);
    return true;
}

void Win32Window::close() {
    if (window_ == nullptr) return;
    const HWND window = window_;
    // Cleared first, so that the messages DestroyWindow sends get the default handling and leave
    // input_ alone.
    window_ = nullptr;
    presenter_.detach();
    DestroyWindow(window);
    takeArrived();
}

}  // namespace taxameter
