// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/wayland_present.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/common/frame_present.h"
#include "platform/desktop/buffer_turns.h"
#include "platform/desktop/wayland_client.h"

namespace taxameter {

namespace {

// One of the picture's memories, and the buffer that shows it while it is
// the surface's.
struct Buffer {
    wl_buffer* proxy = nullptr;
    std::uint8_t* pixels = nullptr;
    ShownPicture shown;
};

// Shared memory of `size` bytes for the compositor and the program.
struct SharedMemory {
    int fd = -1;
    void* memory = nullptr;
    std::size_t size = 0;
    wl_shm_pool* pool = nullptr;
};

// A black buffer's place in the window, beside SDL's: a surface below the
// picture's.
struct Tile {
    wl_surface* surface = nullptr;
    wl_subsurface* subsurface = nullptr;
    wl_buffer* buffer = nullptr;
};

}  // namespace

struct WaylandPresent::State {
    wl_display* display = nullptr;
    wl_surface* window = nullptr;  // SDL's surface
    std::uint32_t shmName = 0;
    std::uint32_t compositorName = 0;
    std::uint32_t subcompositorName = 0;
    wl_shm* shm = nullptr;
    wl_compositor* compositor = nullptr;
    wl_subcompositor* subcompositor = nullptr;
    // The picture's own surface, over SDL's and as large as the window,
    // committed on its own. SDL asks for a frame callback of its surface
    // after every commit of it, whose answer would wake the program once
    // more each second; SDL's surface is committed only when the window's
    // size changes, with a buffer of that size that is never written: black
    // where the picture leaves a margin, hidden by the picture's surface
    // elsewhere. A window beyond maxPicturePixels has a black buffer of the
    // bounded size instead, on SDL's surface and on as many more surfaces
    // beneath the picture's as cover the window (windowTiles), and the
    // picture of the bounded size in the window's middle. The picture's
    // surface is as large as the picture and lies where the letterbox puts
    // it; neither it nor a tile takes input: the pointer, and the cursor
    // SDL sets for it, stay with SDL's.
    wl_surface* surface = nullptr;
    wl_subsurface* subsurface = nullptr;
    // The buffers' memory, for one window size: the picture's and the
    // black's.
    int width = 0;
    int height = 0;
    SharedMemory memory;
    Letterbox box;       // in the window
    Letterbox inBuffer;  // the same in a picture's buffer: no margin
    std::size_t pictureBytes = 0;
    Buffer buffers[pictureMemories];
    wl_buffer* windowBuffer = nullptr;  // SDL's surface's, black
    std::vector<Tile> tiles;            // the others that cover the window
    bool windowStale = false;           // SDL's surface lacks the black buffer
    BufferTurns turns;
    wl_callback* question = nullptr;  // the wl_display.sync open

    void ask();

    bool share(SharedMemory& shared, std::size_t bytes);
    void unshare(SharedMemory& shared);
    wl_buffer* buffer(SharedMemory& shared, std::size_t offset, int bufferWidth, int bufferHeight);
    void releaseBuffers();
    bool makeBuffers(int newWidth, int newHeight, PictureFill fill);
    bool makeTiles(int newWidth, int newHeight, std::size_t blackOffset);
    void showBlack(int windowWidth, int windowHeight);
};

namespace {

void onGlobal(void* data, wl_registry* /*registry*/, std::uint32_t name, const char* interface, std::uint32_t /*version*/) {
    auto* state = static_cast<WaylandPresent::State*>(data);
    if (std::strcmp(interface, "wl_shm") == 0 && state->shmName == 0) state->shmName = name;
    if (std::strcmp(interface, "wl_compositor") == 0 && state->compositorName == 0) state->compositorName = name;
    if (std::strcmp(interface, "wl_subcompositor") == 0 && state->subcompositorName == 0) {
        state->subcompositorName = name;
    }
}
void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryListener{onGlobal, onGlobalRemove};

void onAnswer(void* data, wl_callback* callback, std::uint32_t /*serial*/) {
    auto* state = static_cast<WaylandPresent::State*>(data);
    wl_callback_destroy(callback);
    state->question = nullptr;
    noteAnswered(state->turns);
}
const wl_callback_listener callbackListener{onAnswer};

// The global of that name at version 1, its events on the default queue.
template <class T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface) {
    if (name == 0) return nullptr;
    auto* bound = static_cast<T*>(wl_registry_bind(registry, name, &interface, 1));
    if (bound != nullptr) wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(bound), nullptr);
    return bound;
}

// wl_shm, wl_compositor and wl_subcompositor, found on a queue of their
// own so that SDL's dispatching of the default queue meanwhile takes
// nothing of it; their events go to the default queue after.
bool bindGlobals(WaylandPresent::State& s) {
    wl_event_queue* queue = wl_display_create_queue(s.display);
    if (queue == nullptr) return false;
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(s.display));
    if (wrapper != nullptr) {
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
        wl_registry* registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        if (registry != nullptr) {
            wl_registry_add_listener(registry, &registryListener, &s);
            if (wl_display_roundtrip_queue(s.display, queue) >= 0) {
                s.shm = bind<wl_shm>(registry, s.shmName, wl_shm_interface);
                s.compositor = bind<wl_compositor>(registry, s.compositorName, wl_compositor_interface);
                s.subcompositor = bind<wl_subcompositor>(registry, s.subcompositorName, wl_subcompositor_interface);
            }
            wl_registry_destroy(registry);
        }
    }
    wl_event_queue_destroy(queue);
    return s.shm != nullptr && s.compositor != nullptr && s.subcompositor != nullptr;
}

}  // namespace

bool WaylandPresent::State::share(SharedMemory& shared, std::size_t bytes) {
    shared.size = bytes;
    shared.fd = memfd_create("taxameter-picture", MFD_CLOEXEC);
    if (shared.fd < 0 || ftruncate(shared.fd, static_cast<off_t>(bytes)) != 0) return false;
    shared.memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, shared.fd, 0);
    if (shared.memory == MAP_FAILED) {
        shared.memory = nullptr;
        return false;
    }
    shared.pool = wl_shm_create_pool(shm, shared.fd, static_cast<std::int32_t>(bytes));
    return shared.pool != nullptr;
}

void WaylandPresent::State::unshare(SharedMemory& shared) {
    if (shared.pool != nullptr) wl_shm_pool_destroy(shared.pool);
    if (shared.memory != nullptr) munmap(shared.memory, shared.size);
    if (shared.fd >= 0) close(shared.fd);
    shared = SharedMemory{};
}

wl_buffer* WaylandPresent::State::buffer(SharedMemory& shared, std::size_t offset, int bufferWidth, int bufferHeight) {
    return wl_shm_pool_create_buffer(shared.pool, static_cast<std::int32_t>(offset), bufferWidth, bufferHeight,
                                     bufferWidth * 4, WL_SHM_FORMAT_XRGB8888);
}

// Asks the compositor to answer once it has handled every request sent so
// far; the answer comes on the default queue, which SDL dispatches.
void WaylandPresent::State::ask() {
    question = wl_display_sync(display);
    if (question == nullptr) return;
    wl_callback_add_listener(question, &callbackListener, this);
    noteAsked(turns);
}

void WaylandPresent::State::releaseBuffers() {
    for (Buffer& b : buffers) {
        if (b.proxy != nullptr) wl_buffer_destroy(b.proxy);
        b = Buffer{};
    }
    if (windowBuffer != nullptr) wl_buffer_destroy(windowBuffer);
    windowBuffer = nullptr;
    for (Tile& t : tiles) {
        if (t.buffer != nullptr) wl_buffer_destroy(t.buffer);
        if (t.subsurface != nullptr) wl_subsurface_destroy(t.subsurface);
        if (t.surface != nullptr) wl_surface_destroy(t.surface);
    }
    tiles.clear();
    unshare(memory);
    width = height = 0;
    startOver(turns);
}

bool WaylandPresent::State::makeBuffers(int newWidth, int newHeight, PictureFill fill) {
    releaseBuffers();
    if (newWidth <= 0 || newHeight <= 0) return false;
    const PixelSize bounded = boundedPictureSize(newWidth, newHeight);
    box = letterboxFor(bounded.width, bounded.height, fill);
    if (box.width <= 0 || box.height <= 0) return false;
    inBuffer = box;
    inBuffer.left = inBuffer.top = 0;
    box.left += (newWidth - bounded.width) / 2;
    box.top += (newHeight - bounded.height) / 2;
    pictureBytes = static_cast<std::size_t>(box.width) * 4 * static_cast<std::size_t>(box.height);
    const std::size_t blackBytes = static_cast<std::size_t>(bounded.width) * 4 * static_cast<std::size_t>(bounded.height);
    if (!share(memory, pictureMemories * pictureBytes + blackBytes) ||
        !makeTiles(newWidth, newHeight, pictureMemories * pictureBytes)) {
        releaseBuffers();
        return false;
    }
    for (int k = 0; k < pictureMemories; ++k) {
        buffers[k].pixels = static_cast<std::uint8_t*>(memory.memory) + k * pictureBytes;
    }
    // Takes effect with the commit of SDL's surface that the present after
    // a new size makes.
    wl_subsurface_set_position(subsurface, box.left, box.top);
    windowStale = true;
    width = newWidth;
    height = newHeight;
    return true;
}

// The black buffer at `blackOffset` of the memory, for SDL's surface and
// for a tile's of its own wherever else windowTiles puts one.
bool WaylandPresent::State::makeTiles(int newWidth, int newHeight, std::size_t blackOffset) {
    const std::vector<PixelRect> places = windowTiles(newWidth, newHeight);
    if (places.empty()) return false;
    const int tileWidth = places[0].right - places[0].left;
    const int tileHeight = places[0].bottom - places[0].top;
    windowBuffer = buffer(memory, blackOffset, tileWidth, tileHeight);
    if (windowBuffer == nullptr) return false;
    if (places.size() == 1) return true;
    wl_region* noInput = wl_compositor_create_region(compositor);
    if (noInput == nullptr) return false;
    bool made = true;
    for (std::size_t k = 1; k < places.size() && made; ++k) {
        Tile& t = tiles.emplace_back();
        t.surface = wl_compositor_create_surface(compositor);
        if (t.surface != nullptr) t.subsurface = wl_subcompositor_get_subsurface(subcompositor, t.surface, window);
        if (t.subsurface != nullptr) t.buffer = buffer(memory, blackOffset, tileWidth, tileHeight);
        made = t.buffer != nullptr;
        if (!made) break;
        wl_surface_set_input_region(t.surface, noInput);
        wl_subsurface_set_desync(t.subsurface);
        wl_subsurface_place_below(t.subsurface, surface);
        wl_subsurface_set_position(t.subsurface, places[k].left, places[k].top);
    }
    wl_region_destroy(noInput);
    return made;
}

// SDL's surface and the tiles with the black buffer, the tiles first: a
// compositor takes the window's extent, as it first shows it, from the
// surfaces committed by then (the tiles are not in step with SDL's surface
// for that, as the picture's is not), and SDL's commit shows them all.
void WaylandPresent::State::showBlack(int windowWidth, int windowHeight) {
    for (const Tile& t : tiles) {
        wl_surface_attach(t.surface, t.buffer, 0, 0);
        wl_surface_damage(t.surface, 0, 0, windowWidth, windowHeight);
        wl_surface_commit(t.surface);
    }
    wl_surface_attach(window, windowBuffer, 0, 0);
    wl_surface_damage(window, 0, 0, windowWidth, windowHeight);
    wl_surface_commit(window);
}

std::unique_ptr<WaylandPresent> WaylandPresent::open(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND ||
        info.info.wl.display == nullptr || info.info.wl.surface == nullptr) {
        return nullptr;
    }
    auto state = std::make_unique<State>();
    State& s = *state;
    if (!loadWaylandClient()) return nullptr;
    s.display = info.info.wl.display;
    s.window = info.info.wl.surface;
    // From here on the destructor lets go of whatever was made.
    std::unique_ptr<WaylandPresent> present(new WaylandPresent(std::move(state)));
    if (!bindGlobals(s)) return nullptr;
    s.surface = wl_compositor_create_surface(s.compositor);
    if (s.surface == nullptr) return nullptr;
    s.subsurface = wl_subcompositor_get_subsurface(s.subcompositor, s.surface, s.window);
    if (s.subsurface == nullptr) return nullptr;
    wl_subsurface_set_desync(s.subsurface);
    wl_region* noInput = wl_compositor_create_region(s.compositor);
    if (noInput == nullptr) return nullptr;
    wl_surface_set_input_region(s.surface, noInput);
    wl_region_destroy(noInput);
    return present;
#else
    (void)window;
    return nullptr;
#endif
}

WaylandPresent::WaylandPresent(std::unique_ptr<State> state) : state_(std::move(state)) {}

WaylandPresent::~WaylandPresent() {
    State& s = *state_;
    s.releaseBuffers();
    if (s.question != nullptr) wl_callback_destroy(s.question);
    if (s.subsurface != nullptr) wl_subsurface_destroy(s.subsurface);
    if (s.surface != nullptr) wl_surface_destroy(s.surface);
    if (s.subcompositor != nullptr) wl_subcompositor_destroy(s.subcompositor);
    // Neither wl_shm (of version 1) nor wl_compositor has a request to end
    // it: these only let go of the proxy.
    if (s.shm != nullptr) wl_shm_destroy(s.shm);
    if (s.compositor != nullptr) wl_compositor_destroy(s.compositor);
    wl_display_flush(s.display);
}

bool WaylandPresent::present(const FrameView& frame, int width, int height, PictureFill fill, bool spoilt) {
    State& s = *state_;
    if (width != s.width || height != s.height) {
        if (!s.makeBuffers(width, height, fill)) return true;  // nothing to show it in: as if shown
        spoilt = true;
    }
    if (spoilt) {
        for (Buffer& b : s.buffers) b.shown.valid = false;
    }
    // What the screen lacks, and what the memory written lacks (it may be
    // older).
    FrameUpdate onScreen;
    onScreen.whole = true;
    if (s.turns.shown >= 0) {
        onScreen = frameUpdate(s.buffers[s.turns.shown].shown, frame);
        if (onScreen.count == 0) return true;
    }
    const int next = nextMemory(s.turns);
    if (next < 0) {
        if (answerWanted(s.turns)) {
            s.ask();
            wl_display_flush(s.display);
        }
        return false;
    }
    Buffer& target = s.buffers[next];
    const FrameUpdate update = frameUpdate(target.shown, frame);
    if (update.count > 0) {
        std::uint32_t colours[16];
        paletteColours(frame.palette, colours,
                       [](Rgb rgb) { return (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b; });
        blitUpdate(update, frame, colours, s.inBuffer, PixelTarget{target.pixels, s.box.width * 4, 4});
        noteShown(target.shown, frame, update);
    }
    // A buffer of its own for each present. The one shown is destroyed
    // before the commit that replaces it, so the compositor has nothing to
    // release; its memory waits for the answer that the commit was handled.
    target.proxy = s.buffer(s.memory, static_cast<std::size_t>(next) * s.pictureBytes, s.box.width, s.box.height);
    if (target.proxy == nullptr) return true;
    if (s.turns.shown >= 0) {
        wl_buffer*& before = s.buffers[s.turns.shown].proxy;
        wl_buffer_destroy(before);
        before = nullptr;
    }
    wl_surface_attach(s.surface, target.proxy, 0, 0);
    if (onScreen.whole) {
        wl_surface_damage(s.surface, 0, 0, s.box.width, s.box.height);
    } else {
        for (int k = 0; k < onScreen.count; ++k) {
            const PixelRect r = windowRectOf(s.inBuffer, onScreen.rects[k]);
            wl_surface_damage(s.surface, r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
    }
    wl_surface_commit(s.surface);
    noteCommit(s.turns, next);
    if (s.windowStale) {
        // The picture's surface shows, at first and at a new size, once
        // SDL's is committed after it.
        s.showBlack(width, height);
        s.windowStale = false;
    }
    if (answerWanted(s.turns)) s.ask();
    wl_display_flush(s.display);
    return true;
}

}  // namespace taxameter
