// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/sdl_platform.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/common/cp437.h"
#include "platform/common/frame_blit.h"
#include "platform/common/frame_pacer.h"
#include "platform/common/frame_present.h"
#include "platform/common/host_settings.h"
#include "platform/common/messages.h"
#include "platform/common/key_queue.h"
#include "platform/common/window_settings.h"
#include "platform/common/warnings_log.h"
#include "platform/common/window_title.h"
#include "platform/desktop/display_loss.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/sdl_connection.h"
#include "platform/desktop/sdl_key_names.h"
#include "platform/desktop/wait_trace.h"
#include "platform/desktop/wayland_present.h"
#include "platform/desktop/window_icon.h"
#include "platform/desktop/x11_present.h"
#include "platform/desktop/x11_window.h"
#include "platform/ega_colour.h"
#include "platform/posix/descriptor_room.h"
#include "platform/posix/input_wait.h"
#include "platform/posix/local_clock.h"
#include "platform/posix/quiet_stderr.h"
#include "platform/posix/signals.h"
#include "platform/printing/posix/printer_ports.h"

namespace taxameter {

namespace {

constexpr int defaultRefreshHz = 60;
// SDL is asked for events at least this often, for its own upkeep.
constexpr std::uint64_t upkeepNanoseconds = 10000000000;
// Descriptors the window needs at the least (measured with X11: fewer free
// and SDL finds no display), and the one that keeps standard error while it
// is quiet.
constexpr int displayDescriptors = 2;
constexpr int quietDescriptors = 1;
// Bits per pixel of a display that can show the 64 EGA colours apart.
constexpr int minimumDisplayDepth = 15;

// Runs on the signals' stall watch (signals.h).
void endBeforeMeeting() { _exit(0); }

// The settings' messages, in UTF-8 already; also kept for a user without
// a terminal (warnings_log.h).
void writeProblems(std::string& problems) {
    static WarningsLog log;
    if (problems.empty()) return;
    std::fputs(problems.c_str(), stderr);
    std::fflush(stderr);
    log.keep(problems);
    problems.clear();
}

}  // namespace

struct SdlPlatform::Impl {
    HostSettings hostSettings = taxameter::hostSettings();
    WindowSettings settings = windowSettingsFrom(hostSettings);
    PrinterSetting printerSetting = parsePrinterSetting(hostSettings.printer ? hostSettings.printer->value.c_str() : nullptr);
    // The picture's place in the window, made anew when the window's size
    // is no longer that of the picture last shown.
    Letterbox box;
    SDL_Window* window = nullptr;
    bool fullscreen = false;
    // Without a window manager full screen is a window that covers the
    // display; `windowed` is where the window was before.
    bool windowManager = true;
    SDL_Rect windowed{};
    std::string caption;  // code page 437, after the program's name
    KeyQueue keys;
    bool closed = false;
    bool repaint = false;
    std::uint64_t presentedVersion = 0;
    FramePacer pacer;  // on monotonicNanoseconds
    // The picture as last sent to the window, so that a present sends only
    // the rows that changed; anything that may have spoilt the window's
    // copy (expose, resize, full screen, a new surface) sends all of it.
    ShownPicture shown;
    SDL_Surface* shownSurface = nullptr;
    // On an X server the picture goes out without waiting for the server;
    // elsewhere through SDL's window surface.
    std::unique_ptr<X11Present> x11;
    long eventMask = 0;  // the window's own events on X11 (x11_window.h)
    X11KeyPress x11Press;  // the Alt of the X key press SDL reports next
    bool openedOnce = false;
    int shownWidth = 0;
    int shownHeight = 0;
    // Waiting on the display connection: events are read from it only when
    // it has data, when the X library may hold some it read while
    // presenting, and every ten seconds (SDL's own upkeep: it keeps the
    // screen saver off by resetting it every 30 s).
    DisplayConnection connection;
    bool readPending = false;
    std::uint64_t readPeriod = 0;  // the ten seconds of the monotonic clock of the last read
    // The frame of the grid in which the connection was last looked at: a
    // pass looks once, as its wait ends; a look between passes would find
    // what the next wait finds at once anyway.
    std::uint64_t lookedFrame = 0;
    // What the program did since the last wait decides how long the next
    // may sleep; after a change of the clock's text presents are held until
    // the passes of that change have drawn it all.
    WaitActivity activity;
    bool breakAtWait = false;  // the break key was pressed before this wait began
    LocalClock clock;
    std::unique_ptr<PrinterPort> printer;
    // The frame of the last pump or wait: a port waiting for its printer
    // keeps the window painted with it.
    FrameView lastFrame;
    SdlAudio audio;
    // On Wayland the picture goes out through buffers of the program's own.
    std::unique_ptr<WaylandPresent> wayland;
    WaitTrace trace = waitTraceFromEnvironment();

    void handle(const SDL_Event& event);
    void drainEvents();
    void dispatchTaken();
    void readConnection();
    void takeArrived();
    bool waitEnds() const;
    bool keyHeld() const;
    void sleepFor(const FrameView& frame, WaitKind kind);
    void presentIfDue(const FrameView& frame);
    void paint(const FrameView& frame);
    bool paintOnWayland(const FrameView& frame);
    SDL_Surface* windowPicture();
    void send(const FrameUpdate& update, const SDL_Surface& surface);
    void setFullscreen(bool on);
    void showCaption();
};

void SdlPlatform::Impl::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESTORED) {
                repaint = true;
            }
            break;
        case SDL_SYSWMEVENT:
            noteKeyEvent(*event.syswm.msg, x11Press);
            break;
        case SDL_KEYDOWN: {
            const Uint16 mod = event.key.keysym.mod;
            const bool alt = (x11Press.noted && x11Press.alt) || (mod & KMOD_ALT) != 0;
            x11Press = X11KeyPress{};
            const KeyModifiers modifiers{(mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0, alt, (mod & KMOD_NUM) != 0};
            if (queueKeyPress(keys, keyNameOfSdl(event.key.keysym.sym), modifiers, event.key.repeat != 0) ==
                KeyAction::toggleFullscreen) {
                setFullscreen(!fullscreen);
            }
            break;
        }
        case SDL_TEXTINPUT:
            queueTextInput(keys, event.text.text);
            break;
        default:
            break;
    }
}

void SdlPlatform::Impl::drainEvents() {
    if (window == nullptr || !displayLoss().empty()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handle(event);
}

// The events SDL has taken already; reads nothing.
void SdlPlatform::Impl::dispatchTaken() {
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
}

void SdlPlatform::Impl::readConnection() {
    SDL_PumpEvents();
    dispatchTaken();
    readPending = false;
    readPeriod = monotonicNanoseconds() / upkeepNanoseconds;
}

// Takes what has arrived without waiting, looking at the connection at
// most once a frame. With no connection to look at, SDL reads for itself,
// as it always does.
void SdlPlatform::Impl::takeArrived() {
    if (window == nullptr || !displayLoss().empty()) return;
    if (connection.kind == DisplayConnection::Kind::none) {
        drainEvents();
        return;
    }
    const std::uint64_t frame = monotonicNanoseconds() / pacer.frameTicks;
    bool read = readPending || eventsAlreadyRead(connection);
    if (!read && frame != lookedFrame) {
        lookedFrame = frame;
        read = waitForInput(connection.descriptor, 0).connection;
    }
    if (read) {
        readConnection();
    } else {
        dispatchTaken();
    }
}

// What ends a wait at once. The break key only when it was pressed during
// this wait: it is seen at the next key read or text output, which a key
// wait makes at once; the pause's wait for a key makes neither, and goes on
// waiting after one more look.
bool SdlPlatform::Impl::waitEnds() const {
    return !keys.keys.empty() || closed || quitSignalled() || !displayLoss().empty() ||
           (keys.breakPressed && !breakAtWait);
}

// Wayland repeats held keys in SDL itself, as it is asked for events: while
// a key is down, SDL is asked on every frame.
bool SdlPlatform::Impl::keyHeld() const {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int k = 0; k < count; ++k) {
        if (state[k] != 0) return true;
    }
    return false;
}

// Sleeps in the display connection: to the next frame boundary, until the
// clock's text changes (measured anew on the wall clock at every wake, and
// ended at once when the wall clock is set), or until an event. Events that
// arrive meanwhile are taken at once, and a key, a close or a signal ends
// the sleep. Other events (an expose, the mouse) are handled and the sleep
// goes on.
void SdlPlatform::Impl::sleepFor(const FrameView& frame, WaitKind kind) {
    static_assert(noTimeout == noSleepLimit && noAlarm == noSleepLimit);
    const std::uint64_t start = monotonicNanoseconds();
    const std::int64_t textSecond = clockTextSecond(wallClockNanoseconds());
    for (;;) {
        if (waitEnds()) return;
        if (readPending || eventsAlreadyRead(connection)) {
            readConnection();
            presentIfDue(frame);
            continue;
        }
        const SleepStep step = sleepStep(pacer, kind, start, textSecond, monotonicNanoseconds(), wallClockNanoseconds(),
                                         frame.version != presentedVersion);
        if (step.clockChanged) noteClockChange(activity);
        if (step.over) break;
        flushDisplayOutput(connection);
        const InputReady ready = waitForInput(connection.descriptor, step.timeout, step.alarm);
        lookedFrame = monotonicNanoseconds() / pacer.frameTicks;
        if (ready.wokenUp) return;
        if (ready.connection) readConnection();
        presentIfDue(frame);
    }
    // Wayland repeats held keys in SDL itself, so SDL is asked at every
    // wake there; elsewhere every ten seconds is enough for its upkeep.
    if (connection.kind == DisplayConnection::Kind::wayland ||
        monotonicNanoseconds() / upkeepNanoseconds != readPeriod) {
        readConnection();
    }
}

// With a window manager SDL's full screen asks it to cover the display.
// Without one nobody would: the window itself moves to the display's corner
// and takes its size, and goes back when full screen ends.
void SdlPlatform::Impl::setFullscreen(bool on) {
    fullscreen = on;
    repaint = true;
    if (windowManager) {
        SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    if (on) {
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.w, &windowed.h);
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0) return;
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
    } else {
        SDL_SetWindowSize(window, windowed.w, windowed.h);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    }
}

void SdlPlatform::Impl::showCaption() {
    if (window == nullptr || !displayLoss().empty()) return;
    const WindowTitle title = windowTitleFor(caption);
    setWindowNames(window, title.utf8, title.latin1, eventMask);
}

// The plane through the palette into the window's picture, letterboxed: all
// of it when the window's copy may be spoilt, else the rectangles that
// changed since the last present.
void SdlPlatform::Impl::paint(const FrameView& frame) {
    SDL_Surface* surface = windowPicture();
    if (surface == nullptr) return;
    const bool resized = surface->w != shownWidth || surface->h != shownHeight;
    if (resized) box = letterboxFor(surface->w, surface->h, settings.fill);
    if (repaint || !pacer.presentedOnce || surface != shownSurface || resized) shown.valid = false;
    const FrameUpdate update = frameUpdate(shown, frame);
    if (update.count == 0) return;
    std::uint32_t colours[16];
    paletteColours(frame.palette, colours, [this, surface](Rgb rgb) {
        return x11 ? x11->pixelOf(rgb) : SDL_MapRGB(surface->format, rgb.r, rgb.g, rgb.b);
    });
    SDL_LockSurface(surface);
    if (update.whole && (box.left > 0 || box.top > 0)) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    blitUpdate(update, frame, colours, box,
               PixelTarget{static_cast<std::uint8_t*>(surface->pixels), surface->pitch, surface->format->BytesPerPixel});
    SDL_UnlockSurface(surface);
    send(update, *surface);
    noteShown(shown, frame, update);
    shownSurface = surface;
    shownWidth = surface->w;
    shownHeight = surface->h;
}

SDL_Surface* SdlPlatform::Impl::windowPicture() {
    if (!x11) return SDL_GetWindowSurface(window);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return x11->surface(width, height);
}

// The update's rectangles of the picture to the window; all of the
// window, letterbox included, when the update is whole.
void SdlPlatform::Impl::send(const FrameUpdate& update, const SDL_Surface& surface) {
    SDL_Rect sent[maxChangedRects];
    for (int k = 0; k < update.count; ++k) {
        const PixelRect rect = windowRectOf(box, update.rects[k]);
        sent[k] = SDL_Rect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    }
    if (update.whole) sent[0] = SDL_Rect{0, 0, surface.w, surface.h};
    if (x11) {
        x11->send(sent, update.count);
        return;
    }
    if (update.whole) {
        SDL_UpdateWindowSurface(window);
    } else {
        SDL_UpdateWindowSurfaceRects(window, sent, update.count);
    }
    // SDL's present waits for the server's answer, and the X library keeps
    // the events that came with it where the connection no longer shows
    // them.
    readPending = true;
}

// False while the compositor may still hold every memory the picture can
// go into: its answer wakes the wait, which presents again.
bool SdlPlatform::Impl::paintOnWayland(const FrameView& frame) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return wayland->present(frame, width, height, settings.fill, repaint || !pacer.presentedOnce);
}

void SdlPlatform::Impl::presentIfDue(const FrameView& frame) {
    if (window == nullptr || !displayLoss().empty() || holdsPresents(activity)) return;
    const bool changed = !pacer.presentedOnce || frame.version != presentedVersion;
    if (!changed && !repaint) return;
    const std::uint64_t now = monotonicNanoseconds();
    if (!presentAllowed(pacer, now)) return;
    if (wayland) {
        if (!paintOnWayland(frame)) return;
    } else {
        paint(frame);
    }
    if (!pacer.presentedOnce) traceFirstFrame(trace);
    presentedVersion = frame.version;
    repaint = false;
    notePresent(pacer, now);
}

SdlPlatform::SdlPlatform() : impl_(std::make_unique<Impl>()) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    installSignalHandlers();
    impl_->pacer = framePacer(1000000000, defaultRefreshHz);
    // What the settings say wrong is said at start, so that it can be
    // mended before the meeting.
    writeProblems(impl_->hostSettings.problems);
    writeProblems(impl_->settings.problems);
    if (const auto& printer = impl_->hostSettings.printer) {
        const std::string problem = printerSettingProblem(impl_->printerSetting);
        std::string line;
        if (!problem.empty()) {
            line = filled(translated("taxameter: %s: %s; the report cannot be printed there\n"),
                          {settingNamed(*printer), problem});
        }
        writeProblems(line);
    }
}

SdlPlatform::~SdlPlatform() {
    closeGraphics();
    // SDL_Quit would close SDL's connections to a display that is gone, or
    // wait for one that a quit signal left open (closeGraphics).
    if (displayLoss().empty() && !quitSignalled()) SDL_Quit();
}

bool SdlPlatform::openGraphics(std::string& whyNot) {
    Impl& p = *impl_;
    if (p.window != nullptr) return true;
    // Reaching the display and making the window wait for the server too
    // (SDL waits until the window is mapped), before there is a connection
    // to cut. The first window opens before anything is metered: a quit
    // signal held up there ends the program at once, as its normal end.
    // A window that does not open leaves nothing to end that way.
    struct StallEnd {
        bool opened = false;
        ~StallEnd() {
            if (!opened) whenQuitStalls(nullptr);
        }
    } stallEnd;
    if (!p.openedOnce) whenQuitStalls(endBeforeMeeting);
    p.openedOnce = true;
    // Short of descriptors the display cannot be reached, and the libraries
    // would tell of it in words of their own: the cause is named instead.
    if (const auto shortage = descriptorShortage(quietDescriptors + displayDescriptors)) {
        whyNot = "cannot reach the display: " + *shortage;
        return false;
    }
    // Without a display, the Wayland client library complains of its own.
    if (const QuietStandardError quiet; SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = utf8ToCp437(filled(translated("no display available (%s)"), {SDL_GetError()}));
        return false;
    }
    // With no display SDL falls back to drivers that draw into memory only;
    // a window nobody can see is no display, unless asked for by name.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if ((requested == nullptr || *requested == '\0') && (driver == "offscreen" || driver == "dummy")) {
        whyNot = utf8ToCp437(translated("no display available (neither DISPLAY nor WAYLAND_DISPLAY reaches a display)"));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // A display of 256 colours or fewer (a PseudoColor X screen) gives the
    // window a surface the palette's colours never reach: every pixel
    // shows black. Such a display is refused rather than used unseen.
    // SDL knows no pixel format for a true colour screen of 30 bits either
    // (10 a channel): that one the program's own X11 present serves, which
    // is known only once the window is there.
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.format = SDL_PIXELFORMAT_UNKNOWN;
    const bool formatUnknown = desktop.format == SDL_PIXELFORMAT_UNKNOWN;
    if (!formatUnknown &&
        (SDL_ISPIXELFORMAT_INDEXED(desktop.format) || SDL_BITSPERPIXEL(desktop.format) < minimumDisplayDepth)) {
        const int depth = static_cast<int>(SDL_BITSPERPIXEL(desktop.format));
        whyNot = "the display cannot show the meter's 16 colours: it has " +
                 (depth > 0 && !SDL_ISPIXELFORMAT_INDEXED(desktop.format)
                      ? std::to_string(depth) + " bits per pixel"
                      : std::string("a colour map of its own (PseudoColor)")) +
                 ", at least " + std::to_string(minimumDisplayDepth) + " bits of true colour are needed";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // The window's surface is the driver's own where it has one (X11: no
    // renderer, no GPU); SDL's Wayland driver has none and gives no surface
    // at all unless a renderer's texture may stand in: that serves only
    // where the program's own buffers cannot be made (wayland_present.h).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, driver == "wayland" ? "1" : "0");
    // The window appears centred on the first display.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{};
    const WindowSize size = windowSizeFor(p.settings, usable.w, usable.h);
    writeProblems(p.settings.problems);
    const WindowTitle title = windowTitleFor(p.caption);
    p.window = SDL_CreateWindow(title.utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                size.height, SDL_WINDOW_RESIZABLE);
    if (p.window == nullptr) {
        whyNot = utf8ToCp437(filled(translated("cannot open the window (%s)"), {SDL_GetError()}));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // SDL only reads the pixels while setting the icon.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(windowIconPixels.data()), windowIconSize, windowIconSize, 32,
        windowIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
        SDL_SetWindowIcon(p.window, icon);
        SDL_FreeSurface(icon);
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(p.window), &mode) == 0 && mode.refresh_rate > 0) {
        p.pacer = framePacer(1000000000, mode.refresh_rate);
    }
    watchDisplayConnection(p.window);
    p.eventMask = ownEventMask(p.window);
    p.x11 = X11Present::open(p.window);
    if (formatUnknown && !p.x11 && driver == "x11") {
        whyNot = "the display cannot show the meter's 16 colours: its X visual is not true colour of 16 or 32 bits "
                 "per pixel, and SDL knows no pixel format for it";
        closeGraphics();
        return false;
    }
    p.showCaption();
    p.windowManager = windowManagerRuns(p.window);
    p.fullscreen = false;
    if (p.settings.fullscreen) p.setFullscreen(true);
    SDL_StartTextInput();
    p.pacer.presentedOnce = false;
    p.connection = displayConnectionOf(p.window);
    // The X events themselves, for the modifiers of key presses (X11KeyPress).
    SDL_EventState(SDL_SYSWMEVENT, p.connection.kind == DisplayConnection::Kind::x11 ? SDL_ENABLE : SDL_IGNORE);
    if (p.connection.kind == DisplayConnection::Kind::wayland) p.wayland = WaylandPresent::open(p.window);
    p.readPending = true;
    p.activity = WaitActivity{};
    restartTrace(p.trace);
    stallEnd.opened = true;
    return true;
}

void SdlPlatform::closeGraphics() {
    Impl& p = *impl_;
    if (p.window == nullptr) return;
    traceWindowClosed(p.trace);
    // A display that went away since the connection was last read (a quit
    // request ends the waits before they read) shows only when it is read:
    // read what is there first, for closing the window of a dead display
    // waits in SDL for an answer that never comes.
    if (displayLoss().empty() && p.connection.kind != DisplayConnection::Kind::none &&
        waitForInput(p.connection.descriptor, 0).connection) {
        p.readConnection();
    }
    p.wayland.reset();
    p.x11.reset();
    // After a quit signal the window is left to the server, which drops it
    // as the program ends: closing it waits for the server's answers (SDL
    // waits until the window is unmapped), and a server that has stopped
    // answering would hold the end for good.
    if (!displayLoss().empty() || quitSignalled()) {
        p.window = nullptr;  // gone with its display, or as the program ends
        return;
    }
    forgetDisplayConnection();
    SDL_StopTextInput();
    SDL_DestroyWindow(p.window);
    p.window = nullptr;
    p.connection = DisplayConnection{};
    p.shownSurface = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    displayConnectionClosed();
}

void SdlPlatform::writeTerminal(std::string_view cp437) {
    const std::string text = cp437ToUtf8(cp437);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void SdlPlatform::writeMessage(const char* english) {
    std::fputs(translated(english), stderr);
    std::fflush(stderr);
}

void SdlPlatform::setCaption(std::string_view cp437) {
    if (impl_->caption == cp437) return;
    impl_->caption = cp437;
    impl_->showCaption();
}

void SdlPlatform::pump(const FrameView& frame) {
    impl_->lastFrame = frame;
    impl_->takeArrived();
    impl_->presentIfDue(frame);
}

void SdlPlatform::waitForEvent(const FrameView& frame) {
    Impl& p = *impl_;
    p.lastFrame = frame;
    if (p.window == nullptr) return;
    WaitKind kind = nextWait(p.activity, frame.version);
    if (kind == WaitKind::settle) {
        // The passes of a change of the clock go on drawing at once.
        p.takeArrived();
        return;
    }
    if (kind != WaitKind::frame && p.connection.kind == DisplayConnection::Kind::wayland && p.keyHeld()) {
        kind = WaitKind::frame;
    }
    traceWait(p.trace, monotonicNanoseconds(), kind == WaitKind::keyOnly);
    p.breakAtWait = p.keys.breakPressed;
    if (p.connection.kind != DisplayConnection::Kind::none) {
        // What arrives from here on ends the sleep at once.
        p.dispatchTaken();
        p.presentIfDue(frame);
        p.sleepFor(frame, kind);
        p.presentIfDue(frame);
        return;
    }
    p.drainEvents();
    p.presentIfDue(frame);
    if (p.waitEnds()) return;
    // A host without a connection to wait on sleeps until the next display
    // frame begins. A plain sleep, not SDL_WaitEventTimeout: while that
    // waits, every event it takes sends a wake-up through a second X
    // connection, and a wake-up that reaches the server after the window is
    // gone fails with BadWindow, which makes Xlib end the process.
    const std::uint64_t now = monotonicNanoseconds();
    SDL_Delay(static_cast<Uint32>(sleepMilliseconds(p.pacer, now, nextFrameStart(p.pacer, now))));
    p.drainEvents();
    p.presentIfDue(frame);
}

// Only the events already taken count: pump and the waits take what
// arrives, and every key service calls one of them before it asks.
bool SdlPlatform::keyWaiting() {
    if (impl_->connection.kind == DisplayConnection::Kind::none) impl_->drainEvents();
    return !impl_->keys.keys.empty();
}

HostKey SdlPlatform::takeKey() {
    impl_->activity.keyTaken = true;
    return taxameter::takeKey(impl_->keys);
}

void SdlPlatform::discardKeys() {
    impl_->takeArrived();
    taxameter::discardKeys(impl_->keys);
}

// Only the events already taken count: every text output asks, a dozen
// times a pass, and each drain costs a read of the X connection. pump and
// the waits take events at least once a pass, so a break is still seen at
// the next text output or key read after it arrived.
bool SdlPlatform::takeBreak() { return taxameter::takeBreak(impl_->keys); }

bool SdlPlatform::quitRequested() { return impl_->closed || quitSignalled(); }

// A connection cut for a quit signal ends the run as the signal does.
std::string SdlPlatform::displayLost() { return displayCutForQuit() ? std::string{} : displayLoss(); }

ClockReading SdlPlatform::timeOfDay() {
    impl_->activity.clockRead = true;
    return localTimeOfDay(impl_->clock);
}

PrinterPort& SdlPlatform::printerPort() {
    Impl& p = *impl_;
    if (!p.printer) {
        // While a port waits for its printer, the window's events are still
        // taken, so that the close button ends a run that waits to print,
        // and the window is painted again when it needs it.
        PortWaits waits;
        waits.quitRequested = [&p] {
            p.drainEvents();
            if (p.lastFrame.pixels != nullptr) p.presentIfDue(p.lastFrame);
            return p.closed || quitSignalled();
        };
        p.printer = openPrinterPort(p.printerSetting, std::move(waits));
    }
    return *p.printer;
}

SoundOutput& SdlPlatform::sound() { return impl_->audio; }

}  // namespace taxameter
