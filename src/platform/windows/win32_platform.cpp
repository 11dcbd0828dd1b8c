// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/win32_platform.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/common/cp437.h"
#include "platform/common/frame_blit.h"
#include "platform/common/frame_pacer.h"
#include "platform/common/frame_present.h"
#include "platform/common/host_settings.h"
#include "platform/common/key_queue.h"
#include "platform/common/messages.h"
#include "platform/common/window_settings.h"
#include "platform/common/warnings_log.h"
#include "platform/common/wide_text.h"
#include "platform/common/window_title.h"
#include "platform/printing/windows/windows_ports.h"
#include "platform/windows/end_requests.h"
#include "platform/windows/local_time.h"
#include "platform/windows/message_wait.h"
#include "platform/windows/waveout_sound.h"
#include "platform/windows/win32_key_names.h"
#include "platform/windows/windows_settings.h"

namespace taxameter {

namespace {

constexpr wchar_t windowClass[] = L"Sitzungstaxameter";
constexpr int defaultRefreshHz = 60;
constexpr int iconResource = 1;  // taxameter.rc

bool held(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

int refreshRate() {
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency > 1) {
        return static_cast<int>(mode.dmDisplayFrequency);
    }
    return defaultRefreshHz;
}

// The settings' messages, in UTF-8 already; also kept for a user without
// a console (warnings_log.h).
void writeProblems(std::string& problems) {
    static WarningsLog log;
    if (problems.empty()) return;
    std::fputs(problems.c_str(), stderr);
    std::fflush(stderr);
    log.keep(problems);
    problems.clear();
}

WINDOWPLACEMENT placement() {
    WINDOWPLACEMENT empty{};
    empty.length = sizeof(WINDOWPLACEMENT);
    return empty;
}

}  // namespace

struct Win32Platform::Impl {
    HostSettings hostSettings = windowsHostSettings();
    WindowSettings settings = windowSettingsFrom(hostSettings);
    WindowsPrinterSetting printerSetting =
        windowsPrinterSetting(hostSettings.printer ? hostSettings.printer->value.c_str() : nullptr);
    HWND window = nullptr;
    bool fullscreen = false;
    WINDOWPLACEMENT windowed = placement();
    std::string caption;  // code page 437, after the program's name
    KeyQueue keys;
    wchar_t highSurrogate = 0;
    bool closed = false;
    bool repaint = false;
    bool breakAtWait = false;  // the break key was pressed before this wait began
    std::uint64_t presentedVersion = 0;
    FramePacer pacer;  // on monotonicNanoseconds
    WaitActivity activity;
    // The picture as last painted into `bits`, the window's copy: a present
    // paints only the rows that changed, WM_PAINT copies from it.
    ShownPicture shown;
    HBITMAP bitmap = nullptr;
    std::uint8_t* bits = nullptr;
    int bitmapWidth = 0;
    int bitmapHeight = 0;
    Letterbox box;  // where the picture sits in the bitmap, made with it
    std::unique_ptr<PrinterPort> printer;
    WaveOutSound audio;

    LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);
    void keyDown(WPARAM virtualKey, bool system, bool repeat);
    void character(wchar_t unit);
    void drainMessages();
    bool waitEnds() const;
    void sleepFor(const FrameView& frame, WaitKind kind);
    void presentIfDue(const FrameView& frame);
    bool fitBitmap(int width, int height);
    void paint(const FrameView& frame);
    void copyToWindow(HDC dc, const RECT& area);
    void setFullscreen(bool on);
    void showCaption();
};

namespace {

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* impl = reinterpret_cast<Win32Platform::Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (impl == nullptr || impl->window != window) return DefWindowProcW(window, message, wParam, lParam);
    return impl->message(message, wParam, lParam);
}

}  // namespace

LRESULT Win32Platform::Impl::message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // The run ends through its normal end, which closes the window.
            closed = true;
            return 0;
        case WM_QUERYENDSESSION:
            requestEnd();
            return TRUE;
        case WM_ENDSESSION:
            if (wParam != 0) requestEnd();
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paintStruct;
            const HDC dc = BeginPaint(window, &paintStruct);
            RECT client;
            GetClientRect(window, &client);
            if (bits != nullptr && bitmapWidth == client.right && bitmapHeight == client.bottom) {
                copyToWindow(dc, paintStruct.rcPaint);
            } else {
                repaint = true;
            }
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
            repaint = true;
            return 0;
        case WM_DPICHANGED: {
            // Windows proposes the window's place at the new DPI; the
            // picture takes the scale that fits the new client area.
            const auto* proposed = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, proposed->left, proposed->top, proposed->right - proposed->left,
                         proposed->bottom - proposed->top, SWP_NOZORDER | SWP_NOACTIVATE);
            repaint = true;
            return 0;
        }
        // Bit 30: the key was down before, the message is its autorepeat.
        case WM_KEYDOWN:
            keyDown(wParam, false, (lParam & (1L << 30)) != 0);
            return 0;
        case WM_SYSKEYDOWN:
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

void Win32Platform::Impl::keyDown(WPARAM virtualKey, bool system, bool repeat) {
    KeyModifiers modifiers{held(VK_CONTROL), held(VK_SHIFT), system && held(VK_MENU), (GetKeyState(VK_NUMLOCK) & 1) != 0};
    // Ctrl+Pause arrives as VK_CANCEL, by then with Ctrl taken for granted.
    if (virtualKey == VK_CANCEL) modifiers.ctrl = true;
    if (queueKeyPress(keys, keyNameOfVirtualKey(static_cast<unsigned>(virtualKey)), modifiers, repeat) ==
        KeyAction::toggleFullscreen) {
        setFullscreen(!fullscreen);
    }
}

// Characters beyond the first plane come as two UTF-16 units.
void Win32Platform::Impl::character(wchar_t unit) {
    if (unit >= 0xD800 && unit < 0xDC00) {
        highSurrogate = unit;
        return;
    }
    wchar_t pair[2] = {highSurrogate, unit};
    const bool second = highSurrogate != 0 && unit >= 0xDC00 && unit < 0xE000;
    highSurrogate = 0;
    queueTextInput(keys, utf8OfWide(second ? std::wstring_view(pair, 2) : std::wstring_view(&unit, 1)));
}

void Win32Platform::Impl::drainMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// What ends a wait at once. The break key only when it was pressed during
// this wait: it is seen at the next key read or text output, which a key
// wait makes at once; the pause's wait for a key makes neither, and goes on
// waiting after one more look.
bool Win32Platform::Impl::waitEnds() const {
    return !keys.keys.empty() || closed || endRequested() || (keys.breakPressed && !breakAtWait);
}

// Sleeps to the next frame boundary, until the clock's text changes
// (measured anew on the wall clock at every wake), or until an event.
// Messages that arrive meanwhile are handled at once, and a key, a close or
// a request to end ends the sleep. Others (a repaint, the mouse, the clock
// set) are handled and the sleep goes on.
void Win32Platform::Impl::sleepFor(const FrameView& frame, WaitKind kind) {
    static_assert(noTimeout == noSleepLimit && noAlarm == noSleepLimit);
    const std::uint64_t start = monotonicNanoseconds();
    const std::int64_t textSecond = clockTextSecond(wallClockNanoseconds());
    for (;;) {
        drainMessages();
        presentIfDue(frame);
        if (waitEnds()) return;
        const SleepStep step = sleepStep(pacer, kind, start, textSecond, monotonicNanoseconds(), wallClockNanoseconds(),
                                         frame.version != presentedVersion);
        if (step.clockChanged) noteClockChange(activity);
        if (step.over) return;
        if (waitForMessages(step.timeout, step.alarm).wokenUp) return;
    }
}

void Win32Platform::Impl::setFullscreen(bool on) {
    if (window == nullptr || on == fullscreen) return;
    fullscreen = on;
    repaint = true;
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    if (on) {
        GetWindowPlacement(window, &windowed);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(MONITORINFO);
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
        SetWindowLongPtrW(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW));
        SetWindowPos(window, HWND_TOP, monitor.rcMonitor.left, monitor.rcMonitor.top,
                     monitor.rcMonitor.right - monitor.rcMonitor.left, monitor.rcMonitor.bottom - monitor.rcMonitor.top,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        SetWindowLongPtrW(window, GWL_STYLE, style | WS_OVERLAPPEDWINDOW);
        SetWindowPlacement(window, &windowed);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
}

void Win32Platform::Impl::showCaption() {
    if (window == nullptr) return;
    SetWindowTextW(window, wideOfUtf8(windowTitleFor(caption).utf8).c_str());
}

// The window's copy: a top-down 32-bit DIB of the client area's size.
bool Win32Platform::Impl::fitBitmap(int width, int height) {
    if (bitmap != nullptr && width == bitmapWidth && height == bitmapHeight) return true;
    if (bitmap != nullptr) DeleteObject(bitmap);
    bitmap = nullptr;
    bits = nullptr;
    shown.valid = false;
    if (width <= 0 || height <= 0) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    if (bitmap == nullptr) return false;
    bits = static_cast<std::uint8_t*>(memory);
    bitmapWidth = width;
    bitmapHeight = height;
    box = letterboxFor(width, height, settings.fill);
    return true;
}

void Win32Platform::Impl::copyToWindow(HDC dc, const RECT& area) {
    const HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ before = SelectObject(source, bitmap);
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, source, area.left, area.top, SRCCOPY);
    SelectObject(source, before);
    DeleteDC(source);
}

// The plane through the palette into the window's copy, letterboxed: all
// of it when the copy may be spoilt, else the rectangles that changed since
// the last present; then those rectangles to the window.
void Win32Platform::Impl::paint(const FrameView& frame) {
    RECT client;
    GetClientRect(window, &client);
    if (repaint || !pacer.presentedOnce) shown.valid = false;
    if (!fitBitmap(client.right, client.bottom)) return;
    const FrameUpdate update = frameUpdate(shown, frame);
    if (update.count == 0) return;
    GdiFlush();
    std::uint32_t colours[16];
    paletteColours(frame.palette, colours, [](Rgb rgb) {
        return (static_cast<std::uint32_t>(rgb.r) << 16) | (static_cast<std::uint32_t>(rgb.g) << 8) | rgb.b;
    });
    if (update.whole && (box.left > 0 || box.top > 0)) {
        std::memset(bits, 0, static_cast<std::size_t>(bitmapWidth) * static_cast<std::size_t>(bitmapHeight) * 4);
    }
    blitUpdate(update, frame, colours, box, PixelTarget{bits, bitmapWidth * 4, 4});
    const HDC dc = GetDC(window);
    if (update.whole) {
        copyToWindow(dc, client);
    } else {
        for (int k = 0; k < update.count; ++k) {
            const PixelRect rect = windowRectOf(box, update.rects[k]);
            copyToWindow(dc, RECT{rect.left, rect.top, rect.right, rect.bottom});
        }
    }
    ReleaseDC(window, dc);
    noteShown(shown, frame, update);
}

void Win32Platform::Impl::presentIfDue(const FrameView& frame) {
    if (window == nullptr || frame.pixels == nullptr || holdsPresents(activity)) return;
    const bool changed = !pacer.presentedOnce || frame.version != presentedVersion;
    if (!changed && !repaint) return;
    const std::uint64_t now = monotonicNanoseconds();
    if (!presentAllowed(pacer, now)) return;
    paint(frame);
    presentedVersion = frame.version;
    repaint = false;
    notePresent(pacer, now);
}

Win32Platform::Win32Platform() : impl_(std::make_unique<Impl>()) {
    installEndRequestHandlers();
    impl_->pacer = framePacer(1000000000, defaultRefreshHz);
    // What the settings say wrong is said at start, so that it can be
    // mended before the meeting.
    writeProblems(impl_->hostSettings.problems);
    writeProblems(impl_->settings.problems);
    if (const auto& printer = impl_->hostSettings.printer) {
        PortWaits waits;
        waits.serverTimeOut = std::chrono::milliseconds{2000};
        waits.quitRequested = [] { return endRequested(); };
        const std::string problem = windowsPrinterSettingProblem(impl_->printerSetting, waits);
        std::string line;
        if (!problem.empty()) {
            line = filled(translated("taxameter: %s: %s; the report cannot be printed there\n"),
                          {settingNamed(*printer), problem});
        }
        writeProblems(line);
    }
}

Win32Platform::~Win32Platform() {
    closeGraphics();
    if (impl_->bitmap != nullptr) DeleteObject(impl_->bitmap);
    programEnding();
}

bool Win32Platform::openGraphics(std::string& whyNot) {
    Impl& p = *impl_;
    if (p.window != nullptr) return true;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW type{};
    type.cbSize = sizeof(type);
    type.style = CS_HREDRAW | CS_VREDRAW;
    type.lpfnWndProc = windowProcedure;
    type.hInstance = instance;
    type.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(iconResource));
    type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    type.lpszClassName = windowClass;
    if (RegisterClassExW(&type) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        whyNot = "cannot open the window (RegisterClassEx failed with error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    // The window appears centred in the work area of the main display.
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) work = RECT{};
    const DWORD style = WS_OVERLAPPEDWINDOW;
    const WindowSize client = windowSizeFor(p.settings, work.right - work.left, work.bottom - work.top);
    writeProblems(p.settings.problems);
    RECT frame{0, 0, client.width, client.height};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = work.left + std::max(0, static_cast<int>(work.right - work.left) - width) / 2;
    const int top = work.top + std::max(0, static_cast<int>(work.bottom - work.top) - height) / 2;
    // The window procedure knows the window by the handle it is given.
    p.window = reinterpret_cast<HWND>(-1);
    const HWND made = CreateWindowExW(0, windowClass, wideOfUtf8(windowTitleFor(p.caption).utf8).c_str(), style, left,
                                      top, width, height, nullptr, nullptr, instance, &p);
    if (made == nullptr) {
        p.window = nullptr;
        whyNot = "cannot open the window (CreateWindowEx failed with error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    p.window = made;
    p.pacer = framePacer(1000000000, refreshRate());
    p.fullscreen = false;
    p.closed = false;
    ShowWindow(made, SW_SHOWNORMAL);
    SetForegroundWindow(made);
    if (p.settings.fullscreen) p.setFullscreen(true);
    p.pacer.presentedOnce = false;
    p.activity = WaitActivity{};
    return true;
}

void Win32Platform::closeGraphics() {
    Impl& p = *impl_;
    if (p.window == nullptr) return;
    const HWND window = p.window;
    p.window = nullptr;
    DestroyWindow(window);
    p.drainMessages();
}

void Win32Platform::writeTerminal(std::string_view cp437) {
    const std::string text = cp437ToUtf8(cp437);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void Win32Platform::setCaption(std::string_view cp437) {
    if (impl_->caption == cp437) return;
    impl_->caption = cp437;
    impl_->showCaption();
}

void Win32Platform::pump(const FrameView& frame) {
    impl_->drainMessages();
    impl_->presentIfDue(frame);
}

void Win32Platform::waitForEvent(const FrameView& frame) {
    Impl& p = *impl_;
    if (p.window == nullptr) return;
    const WaitKind kind = nextWait(p.activity, frame.version);
    if (kind == WaitKind::settle) {
        // The passes of a change of the clock go on drawing at once.
        p.drainMessages();
        return;
    }
    p.breakAtWait = p.keys.breakPressed;
    p.sleepFor(frame, kind);
    p.presentIfDue(frame);
}

// Only the messages already handled count: pump and the waits take what
// arrives, and every key service calls one of them before it asks.
bool Win32Platform::keyWaiting() { return !impl_->keys.keys.empty(); }

HostKey Win32Platform::takeKey() {
    impl_->activity.keyTaken = true;
    return taxameter::takeKey(impl_->keys);
}

void Win32Platform::discardKeys() {
    impl_->drainMessages();
    taxameter::discardKeys(impl_->keys);
}

bool Win32Platform::takeBreak() { return taxameter::takeBreak(impl_->keys); }

bool Win32Platform::quitRequested() { return impl_->closed || endRequested(); }

ClockReading Win32Platform::timeOfDay() {
    impl_->activity.clockRead = true;
    return localTimeOfDay();
}

PrinterPort& Win32Platform::printerPort() {
    Impl& p = *impl_;
    if (!p.printer) {
        // While a port waits for its printer, the window's messages are
        // still handled, so that the close button ends a run that waits.
        PortWaits waits;
        waits.quitRequested = [&p] {
            p.drainMessages();
            return p.closed || endRequested();
        };
        p.printer = openWindowsPrinterPort(p.printerSetting, std::move(waits));
    }
    return *p.printer;
}

SoundOutput& Win32Platform::sound() { return impl_->audio; }

}  // namespace taxameter
