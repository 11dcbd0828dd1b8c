// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/sdl_window.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/common/cp437.h"
#include "platform/common/messages.h"
#include "platform/common/window_title.h"
#include "platform/desktop/display_loss.h"
#include "platform/desktop/sdl_presenter.h"
#include "platform/desktop/window_icon.h"
#include "platform/desktop/x11_window.h"
#include "platform/posix/descriptor_room.h"
#include "platform/posix/input_wait.h"
#include "platform/posix/quiet_stderr.h"
#include "platform/posix/signals.h"

namespace taxameter {

namespace {

// Descriptors the window needs at the least (measured with X11: fewer free
// and SDL finds no display), and the one that keeps standard error while it
// is quiet.
constexpr int displayDescriptors = 2;
constexpr int quietDescriptors = 1;
// Bits per pixel of a display that can show the 64 EGA colours apart.
constexpr int minimumDisplayDepth = 15;

// Runs on the signals' stall watch (signals.h).
void endBeforeMeeting() { _exit(0); }

}  // namespace

SdlWindow::SdlWindow(SdlDisplay& display, HostInput& input, SdlPresenter& presenter)
    : display_(display), input_(input), presenter_(presenter) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    installSignalHandlers();
}

SdlWindow::~SdlWindow() {
    close();
    // SDL_Quit would close SDL's connections to a display that is gone, or
    // wait for one that a quit signal left open (close).
    if (displayLoss().empty() && !quitSignalled()) SDL_Quit();
}

bool SdlWindow::isOpen() const { return display_.window != nullptr; }

bool SdlWindow::displayGone() const { return !displayLoss().empty(); }

// A connection cut for a quit signal ends the run as the signal does.
std::string SdlWindow::displayLost() const { return displayCutForQuit() ? std::string{} : displayLoss(); }

const char* SdlWindow::inUserLanguage(const char* english) const { return translated(english); }

bool SdlWindow::open(WindowSettings& settings, std::string_view caption, std::string& whyNot) {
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
    if (!openedOnce_) whenQuitStalls(endBeforeMeeting);
    openedOnce_ = true;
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
    const WindowSize size = windowSizeFor(settings, usable.w, usable.h);
    const WindowTitle title = windowTitleFor(caption);
    SDL_Window* window = SDL_CreateWindow(title.utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          size.width, size.height, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        whyNot = utf8ToCp437(filled(translated("cannot open the window (%s)"), {SDL_GetError()}));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    display_.window = window;
    // SDL only reads the pixels while setting the icon.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(windowIconPixels.data()), windowIconSize, windowIconSize, 32,
        windowIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    refreshHz_ = 60;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 && mode.refresh_rate > 0) {
        refreshHz_ = mode.refresh_rate;
    }
    display_.frameTicks = 1000000000 / static_cast<std::uint64_t>(refreshHz_);
    watchDisplayConnection(window);
    eventMask_ = ownEventMask(window);
    display_.connection = displayConnectionOf(window);
    presenter_.attach(window, display_.connection.kind, settings.fill);
    if (formatUnknown && !presenter_.onX11() && driver == "x11") {
        whyNot = "the display cannot show the meter's 16 colours: its X visual is not true colour of 16 or 32 bits "
                 "per pixel, and SDL knows no pixel format for it";
        close();
        return false;
    }
    showCaption(caption);
    windowManager_ = windowManagerRuns(window);
    fullscreen_ = false;
    if (settings.fullscreen) setFullscreen(true);
    SDL_StartTextInput();
    // The X events themselves, for the modifiers of key presses (X11KeyPress).
    SDL_EventState(SDL_SYSWMEVENT, display_.connection.kind == DisplayConnection::Kind::x11 ? SDL_ENABLE : SDL_IGNORE);
    display_.readPending = true;
    restartTrace(display_.trace);
    stallEnd.opened = true;
    return true;
}

void SdlWindow::close() {
    SDL_Window* window = display_.window;
    if (window == nullptr) return;
    traceWindowClosed(display_.trace);
    // A display that went away since the connection was last read (a quit
    // request ends the waits before they read) shows only when it is read:
    // read what is there first, for closing the window of a dead display
    // waits in SDL for an answer that never comes. (The events read go with
    // the window: nothing waits for a key without it.)
    if (displayLoss().empty() && display_.connection.kind != DisplayConnection::Kind::none &&
        waitForInput(display_.connection.descriptor, 0).connection) {
        SDL_PumpEvents();
    }
    presenter_.detach();
    // After a quit signal the window is left to the server, which drops it
    // as the program ends: closing it waits for the server's answers (SDL
    // waits until the window is unmapped), and a server that has stopped
    // answering would hold the end for good.
    if (!displayLoss().empty() || quitSignalled()) {
        display_.window = nullptr;  // gone with its display, or as the program ends
        return;
    }
    forgetDisplayConnection();
    SDL_StopTextInput();
    SDL_DestroyWindow(window);
    display_.window = nullptr;
    display_.connection = DisplayConnection{};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    displayConnectionClosed();
}

void SdlWindow::showCaption(std::string_view caption) {
    if (display_.window == nullptr || !displayLoss().empty()) return;
    const WindowTitle title = windowTitleFor(caption);
    setWindowNames(display_.window, title.utf8, title.latin1, eventMask_);
}

// With a window manager SDL's full screen asks it to cover the display.
// Without one nobody would: the window itself moves to the display's corner
// and takes its size, and goes back when full screen ends.
void SdlWindow::setFullscreen(bool on) {
    SDL_Window* window = display_.window;
    fullscreen_ = on;
    input_.repaint = true;
    if (windowManager_) {
        SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    if (on) {
        SDL_GetWindowPosition(window, &windowed_[0], &windowed_[1]);
        SDL_GetWindowSize(window, &windowed_[2], &windowed_[3]);
        SDL_Rect screen{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) return;
        SDL_SetWindowPosition(window, screen.x, screen.y);
        SDL_SetWindowSize(window, screen.w, screen.h);
    } else {
        SDL_SetWindowSize(window, windowed_[2], windowed_[3]);
        SDL_SetWindowPosition(window, windowed_[0], windowed_[1]);
    }
}

}  // namespace taxameter
