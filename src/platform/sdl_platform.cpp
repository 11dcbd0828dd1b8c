#include "platform/sdl_platform.h"

#include <SDL2/SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>

#include "platform/cp437.h"
#include "platform/display_loss.h"
#include "platform/ega_colour.h"
#include "platform/frame_blit.h"
#include "platform/frame_pacer.h"
#include "platform/key_mapping.h"
#include "platform/local_clock.h"
#include "platform/printer_ports.h"
#include "platform/sdl_audio.h"
#include "platform/signals.h"
#include "platform/window_icon.h"
#include "platform/window_settings.h"

namespace taxameter {

namespace {

constexpr const char* windowTitle = "Sitzungstaxameter";
constexpr int defaultRefreshHz = 60;

}  // namespace

struct SdlPlatform::Impl {
    WindowSettings settings = windowSettingsFromEnvironment();
    SDL_Window* window = nullptr;
    bool fullscreen = false;
    std::deque<HostKey> queue;
    bool breakPressed = false;
    bool closed = false;
    bool repaint = false;
    std::uint64_t presentedVersion = 0;
    FramePacer pacer;  // on the performance counter
    std::unique_ptr<PrinterPort> printer;
    SdlAudio audio;
    // TAXAMETER_TRACE=1: the first frame's wall-clock time and the rate of
    // waits (one per pass of the meter loop) go to standard error, for the
    // measuring scripts in bench/.
    bool trace = std::getenv("TAXAMETER_TRACE") != nullptr;
    Uint64 waits = 0;
    Uint64 openedAt = 0;

    void handle(const SDL_Event& event);
    void drainEvents();
    void presentIfDue(const FrameView& frame);
    void paint(const FrameView& frame);
    void toggleFullscreen();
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
        case SDL_KEYDOWN: {
            const Uint16 mod = event.key.keysym.mod;
            const KeyModifiers modifiers{(mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0, (mod & KMOD_ALT) != 0};
            const MappedKey mapped = mapKeyPress(event.key.keysym.sym, modifiers);
            switch (mapped.action) {
                case KeyAction::deliver:
                    queue.push_back(mapped.key);
                    break;
                case KeyAction::breakKey:
                    breakPressed = true;
                    break;
                case KeyAction::toggleFullscreen:
                    toggleFullscreen();
                    break;
                case KeyAction::none:
                    break;
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (const auto key = mapTextInput(event.text.text)) queue.push_back(*key);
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

void SdlPlatform::Impl::toggleFullscreen() {
    fullscreen = !fullscreen;
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    repaint = true;
}

// The plane through the palette into the window surface, letterboxed.
void SdlPlatform::Impl::paint(const FrameView& frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    std::uint32_t colours[16];
    for (int i = 0; i < 16; ++i) {
        const Rgb rgb = egaColour(frame.palette[i]);
        colours[i] = SDL_MapRGB(surface->format, rgb.r, rgb.g, rgb.b);
    }
    const Letterbox box = letterboxFor(surface->w, surface->h);
    SDL_LockSurface(surface);
    if (box.left > 0 || box.top > 0) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    const PixelTarget target{static_cast<std::uint8_t*>(surface->pixels), surface->pitch,
                             surface->format->BytesPerPixel};
    blitRows(frame.pixels, colours, box, target, 0, planeHeight);
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window);
}

void SdlPlatform::Impl::presentIfDue(const FrameView& frame) {
    if (window == nullptr || !displayLoss().empty()) return;
    const bool changed = !pacer.presentedOnce || frame.version != presentedVersion;
    if (!changed && !repaint) return;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (!presentAllowed(pacer, now)) return;
    paint(frame);
    if (trace && !pacer.presentedOnce) {
        timespec wall{};
        clock_gettime(CLOCK_REALTIME, &wall);
        std::fprintf(stderr, "first frame %lld\n", static_cast<long long>(wall.tv_sec) * 1000000000LL + wall.tv_nsec);
    }
    presentedVersion = frame.version;
    repaint = false;
    notePresent(pacer, now);
}

SdlPlatform::SdlPlatform() : impl_(std::make_unique<Impl>()) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    installSignalHandlers();
    impl_->pacer = framePacer(SDL_GetPerformanceFrequency(), defaultRefreshHz);
}

SdlPlatform::~SdlPlatform() {
    closeGraphics();
    // SDL_Quit would close SDL's connections to a display that is gone.
    if (displayLoss().empty()) SDL_Quit();
}

bool SdlPlatform::openGraphics(std::string& whyNot) {
    Impl& p = *impl_;
    if (p.window != nullptr) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = std::string("no display available (") + SDL_GetError() + ")";
        return false;
    }
    // With no display SDL falls back to drivers that draw into memory only;
    // a window nobody can see is no display, unless asked for by name.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if ((requested == nullptr || *requested == '\0') && (driver == "offscreen" || driver == "dummy")) {
        whyNot = "no display available (neither DISPLAY nor WAYLAND_DISPLAY reaches a display)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    const int scale = p.settings.scale;
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (p.settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    p.fullscreen = p.settings.fullscreen;
    p.window = SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                planeWidth * scale, planeHeight * scale, flags);
    if (p.window == nullptr) {
        whyNot = std::string("cannot open the window (") + SDL_GetError() + ")";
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
        p.pacer = framePacer(SDL_GetPerformanceFrequency(), mode.refresh_rate);
    }
    watchDisplayConnection(p.window);
    SDL_StartTextInput();
    p.pacer.presentedOnce = false;
    p.waits = 0;
    p.openedAt = SDL_GetPerformanceCounter();
    return true;
}

void SdlPlatform::closeGraphics() {
    Impl& p = *impl_;
    if (p.window == nullptr) return;
    if (p.trace) {
        const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - p.openedAt) /
                               static_cast<double>(SDL_GetPerformanceFrequency());
        std::fprintf(stderr, "passes per second %.1f\n", static_cast<double>(p.waits) / elapsed);
    }
    if (!displayLoss().empty()) {
        p.window = nullptr;  // gone with its display
        return;
    }
    SDL_StopTextInput();
    SDL_DestroyWindow(p.window);
    p.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlPlatform::writeTerminal(std::string_view cp437) {
    const std::string text = cp437ToUtf8(cp437);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void SdlPlatform::pump(const FrameView& frame) {
    impl_->drainEvents();
    impl_->presentIfDue(frame);
}

void SdlPlatform::waitForEvent(const FrameView& frame) {
    Impl& p = *impl_;
    ++p.waits;
    p.drainEvents();
    p.presentIfDue(frame);
    if (!p.queue.empty() || p.closed || quitSignalled()) return;
    // Sleep until the next display frame begins.
    const Uint64 now = SDL_GetPerformanceCounter();
    const int milliseconds = sleepMilliseconds(p.pacer, now, nextFrameStart(p.pacer, now));
    // A plain sleep, not SDL_WaitEventTimeout: while that waits, every event
    // it takes sends a wake-up through a second X connection, and a wake-up
    // that reaches the server after the window is gone fails with BadWindow,
    // which makes Xlib end the process. Keys still arrive within the frame.
    SDL_Delay(static_cast<Uint32>(milliseconds));
    p.drainEvents();
    p.presentIfDue(frame);
}

bool SdlPlatform::keyWaiting() {
    impl_->drainEvents();
    return !impl_->queue.empty();
}

HostKey SdlPlatform::takeKey() {
    const HostKey key = impl_->queue.front();
    impl_->queue.pop_front();
    return key;
}

void SdlPlatform::discardKeys() {
    impl_->drainEvents();
    impl_->queue.clear();
}

// Only the events already taken count: every text output asks, a dozen
// times a pass, and each drain costs a read of the X connection. pump and
// the waits take events at least once a pass, so a break is still seen at
// the next text output or key read after it arrived.
bool SdlPlatform::takeBreak() { return std::exchange(impl_->breakPressed, false); }

bool SdlPlatform::quitRequested() { return impl_->closed || quitSignalled(); }

std::string SdlPlatform::displayLost() { return displayLoss(); }

ClockReading SdlPlatform::timeOfDay() { return localTimeOfDay(); }

PrinterPort& SdlPlatform::printerPort() {
    Impl& p = *impl_;
    if (!p.printer) {
        // While a port waits for its printer, the window's events are still
        // taken, so that the close button ends a run that waits to print.
        PortWaits waits;
        waits.quitRequested = [&p] {
            p.drainEvents();
            return p.closed || quitSignalled();
        };
        p.printer = openConfiguredPrinterPort(std::move(waits));
    }
    return *p.printer;
}

SoundOutput& SdlPlatform::sound() { return impl_->audio; }

}  // namespace taxameter
