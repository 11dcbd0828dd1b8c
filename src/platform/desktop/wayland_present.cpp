// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/wayland_present.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client-core.h>

#include <cstdint>
#include <cstring>

#include "platform/common/frame_present.h"
#include "platform/desktop/buffer_turns.h"
#include "platform/desktop/sdl_connection.h"

namespace taxameter {

namespace {

// Requests of the core protocol by their numbers (wayland.xml).
constexpr std::uint32_t displaySync = 0;
constexpr std::uint32_t displayGetRegistry = 1;
constexpr std::uint32_t registryBind = 0;
constexpr std::uint32_t shmCreatePool = 0;
constexpr std::uint32_t poolCreateBuffer = 0;
constexpr std::uint32_t poolDestroy = 1;
constexpr std::uint32_t bufferDestroy = 0;
constexpr std::uint32_t surfaceAttach = 1;
constexpr std::uint32_t surfaceDamage = 2;
constexpr std::uint32_t surfaceCommit = 6;
constexpr std::uint32_t surfaceDestroy = 0;
constexpr std::uint32_t surfaceSetInputRegion = 5;
constexpr std::uint32_t compositorCreateSurface = 0;
constexpr std::uint32_t compositorCreateRegion = 1;
constexpr std::uint32_t regionDestroy = 0;
constexpr std::uint32_t subcompositorDestroy = 0;
constexpr std::uint32_t subcompositorGetSubsurface = 1;
constexpr std::uint32_t subsurfaceDestroy = 0;
constexpr std::uint32_t subsurfaceSetPosition = 1;
constexpr std::uint32_t subsurfaceSetDesync = 5;
constexpr std::uint32_t formatXrgb8888 = 1;

// What is used of the client library, as SDL has loaded it.
struct Client {
    decltype(&wl_proxy_marshal_flags) marshal = nullptr;
    decltype(&wl_proxy_add_listener) addListener = nullptr;
    decltype(&wl_proxy_destroy) destroy = nullptr;
    decltype(&wl_proxy_get_version) version = nullptr;
    decltype(&wl_proxy_create_wrapper) createWrapper = nullptr;
    decltype(&wl_proxy_wrapper_destroy) destroyWrapper = nullptr;
    decltype(&wl_proxy_set_queue) setQueue = nullptr;
    decltype(&wl_display_create_queue) createQueue = nullptr;
    decltype(&wl_event_queue_destroy) destroyQueue = nullptr;
    decltype(&wl_display_roundtrip_queue) roundtripQueue = nullptr;
    decltype(&wl_display_flush) flush = nullptr;
    const wl_interface* registryInterface = nullptr;
    const wl_interface* shmInterface = nullptr;
    const wl_interface* poolInterface = nullptr;
    const wl_interface* bufferInterface = nullptr;
    const wl_interface* compositorInterface = nullptr;
    const wl_interface* subcompositorInterface = nullptr;
    const wl_interface* surfaceInterface = nullptr;
    const wl_interface* subsurfaceInterface = nullptr;
    const wl_interface* regionInterface = nullptr;
    const wl_interface* callbackInterface = nullptr;
};

template <class T>
bool load(T& target, const char* name) {
    target = reinterpret_cast<T>(loadedFunction("libwayland-client.so.0", name));
    return target != nullptr;
}

bool loadClient(Client& c) {
    return load(c.marshal, "wl_proxy_marshal_flags") && load(c.addListener, "wl_proxy_add_listener") &&
           load(c.destroy, "wl_proxy_destroy") && load(c.version, "wl_proxy_get_version") &&
           load(c.createWrapper, "wl_proxy_create_wrapper") && load(c.destroyWrapper, "wl_proxy_wrapper_destroy") &&
           load(c.setQueue, "wl_proxy_set_queue") && load(c.createQueue, "wl_display_create_queue") &&
           load(c.destroyQueue, "wl_event_queue_destroy") && load(c.roundtripQueue, "wl_display_roundtrip_queue") &&
           load(c.flush, "wl_display_flush") && load(c.registryInterface, "wl_registry_interface") &&
           load(c.shmInterface, "wl_shm_interface") && load(c.poolInterface, "wl_shm_pool_interface") &&
           load(c.bufferInterface, "wl_buffer_interface") && load(c.compositorInterface, "wl_compositor_interface") &&
           load(c.subcompositorInterface, "wl_subcompositor_interface") &&
           load(c.surfaceInterface, "wl_surface_interface") && load(c.subsurfaceInterface, "wl_subsurface_interface") &&
           load(c.regionInterface, "wl_region_interface") && load(c.callbackInterface, "wl_callback_interface");
}

// One of the picture's memories, and the buffer that shows it while it is
// the surface's.
struct Buffer {
    wl_proxy* proxy = nullptr;
    std::uint8_t* pixels = nullptr;
    ShownPicture shown;
};

// Shared memory of `size` bytes for the compositor and the program.
struct SharedMemory {
    int fd = -1;
    void* memory = nullptr;
    std::size_t size = 0;
    wl_proxy* pool = nullptr;
};

}  // namespace

struct WaylandPresent::State {
    Client client;
    wl_display* display = nullptr;
    wl_proxy* window = nullptr;  // SDL's surface
    std::uint32_t shmName = 0;
    std::uint32_t compositorName = 0;
    std::uint32_t subcompositorName = 0;
    wl_proxy* shm = nullptr;
    wl_proxy* compositor = nullptr;
    wl_proxy* subcompositor = nullptr;
    // The picture's own surface, over SDL's and as large as the window,
    // committed on its own. SDL asks for a frame callback of its surface
    // after every commit of it, whose answer would wake the program once
    // more each second; SDL's surface is committed only when the window's
    // size changes, with a buffer of that size that is never written: black
    // where the picture leaves a margin, hidden by the picture's surface
    // elsewhere. The picture's surface is as large as the picture and lies
    // where the letterbox puts it; it takes no input: the pointer, and the
    // cursor SDL sets for it, stay with SDL's.
    wl_proxy* surface = nullptr;
    wl_proxy* subsurface = nullptr;
    // The buffers' memory, for one window size: the picture's and the
    // window's.
    int width = 0;
    int height = 0;
    SharedMemory memory;
    Letterbox box;       // in the window
    Letterbox inBuffer;  // the same in a picture's buffer: no margin
    std::size_t pictureBytes = 0;
    Buffer buffers[pictureMemories];
    wl_proxy* windowBuffer = nullptr;
    bool windowStale = false;  // SDL's surface lacks the window buffer
    BufferTurns turns;
    wl_proxy* question = nullptr;  // the wl_display.sync open

    void ask();

    bool share(SharedMemory& shared, std::size_t bytes);
    void unshare(SharedMemory& shared);
    wl_proxy* buffer(SharedMemory& shared, std::size_t offset, int bufferWidth, int bufferHeight);
    void releaseBuffers();
    bool makeBuffers(int newWidth, int newHeight, PictureFill fill);
};

namespace {

void onGlobal(void* data, wl_proxy* /*registry*/, std::uint32_t name, const char* interface, std::uint32_t /*version*/) {
    auto* state = static_cast<WaylandPresent::State*>(data);
    if (std::strcmp(interface, "wl_shm") == 0 && state->shmName == 0) state->shmName = name;
    if (std::strcmp(interface, "wl_compositor") == 0 && state->compositorName == 0) state->compositorName = name;
    if (std::strcmp(interface, "wl_subcompositor") == 0 && state->subcompositorName == 0) {
        state->subcompositorName = name;
    }
}
void onGlobalRemove(void*, wl_proxy*, std::uint32_t) {}
struct RegistryListener {
    void (*global)(void*, wl_proxy*, std::uint32_t, const char*, std::uint32_t);
    void (*globalRemove)(void*, wl_proxy*, std::uint32_t);
};
const RegistryListener registryListener{onGlobal, onGlobalRemove};

void onAnswer(void* data, wl_proxy* callback, std::uint32_t /*serial*/) {
    auto* state = static_cast<WaylandPresent::State*>(data);
    state->client.destroy(callback);
    state->question = nullptr;
    noteAnswered(state->turns);
}
struct CallbackListener {
    void (*done)(void*, wl_proxy*, std::uint32_t);
};
const CallbackListener callbackListener{onAnswer};

template <class Listener>
void listen(const Client& c, wl_proxy* proxy, const Listener& listener, void* data) {
    c.addListener(proxy, reinterpret_cast<void (**)(void)>(const_cast<Listener*>(&listener)), data);
}

wl_proxy* bind(const Client& c, wl_proxy* registry, std::uint32_t name, const wl_interface* interface) {
    if (name == 0) return nullptr;
    wl_proxy* bound = c.marshal(registry, registryBind, interface, 1, 0, name, interface->name, 1u, nullptr);
    if (bound != nullptr) c.setQueue(bound, nullptr);
    return bound;
}

// wl_shm, wl_compositor and wl_subcompositor, found on a queue of their
// own so that SDL's dispatching of the default queue meanwhile takes
// nothing of it; their events go to the default queue after.
bool bindGlobals(WaylandPresent::State& s) {
    const Client& c = s.client;
    wl_event_queue* queue = c.createQueue(s.display);
    if (queue == nullptr) return false;
    auto* wrapper = static_cast<wl_proxy*>(c.createWrapper(s.display));
    if (wrapper != nullptr) {
        c.setQueue(wrapper, queue);
        wl_proxy* registry = c.marshal(wrapper, displayGetRegistry, c.registryInterface, c.version(wrapper), 0, nullptr);
        c.destroyWrapper(wrapper);
        if (registry != nullptr) {
            listen(c, registry, registryListener, &s);
            if (c.roundtripQueue(s.display, queue) >= 0) {
                s.shm = bind(c, registry, s.shmName, c.shmInterface);
                s.compositor = bind(c, registry, s.compositorName, c.compositorInterface);
                s.subcompositor = bind(c, registry, s.subcompositorName, c.subcompositorInterface);
            }
            c.destroy(registry);
        }
    }
    c.destroyQueue(queue);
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
    shared.pool = client.marshal(shm, shmCreatePool, client.poolInterface, client.version(shm), 0, nullptr, shared.fd,
                                 static_cast<std::int32_t>(bytes));
    return shared.pool != nullptr;
}

void WaylandPresent::State::unshare(SharedMemory& shared) {
    if (shared.pool != nullptr) {
        client.marshal(shared.pool, poolDestroy, nullptr, client.version(shared.pool), WL_MARSHAL_FLAG_DESTROY);
    }
    if (shared.memory != nullptr) munmap(shared.memory, shared.size);
    if (shared.fd >= 0) close(shared.fd);
    shared = SharedMemory{};
}

wl_proxy* WaylandPresent::State::buffer(SharedMemory& shared, std::size_t offset, int bufferWidth, int bufferHeight) {
    return client.marshal(shared.pool, poolCreateBuffer, client.bufferInterface, client.version(shared.pool), 0,
                          nullptr, static_cast<std::int32_t>(offset), bufferWidth, bufferHeight, bufferWidth * 4,
                          formatXrgb8888);
}

// Asks the compositor to answer once it has handled every request sent so
// far; the answer comes on the default queue, which SDL dispatches.
void WaylandPresent::State::ask() {
    auto* asker = reinterpret_cast<wl_proxy*>(display);
    question = client.marshal(asker, displaySync, client.callbackInterface, client.version(asker), 0, nullptr);
    if (question == nullptr) return;
    listen(client, question, callbackListener, this);
    noteAsked(turns);
}

void WaylandPresent::State::releaseBuffers() {
    for (Buffer& b : buffers) {
        if (b.proxy != nullptr) client.marshal(b.proxy, bufferDestroy, nullptr, client.version(b.proxy), WL_MARSHAL_FLAG_DESTROY);
        b = Buffer{};
    }
    if (windowBuffer != nullptr) {
        client.marshal(windowBuffer, bufferDestroy, nullptr, client.version(windowBuffer), WL_MARSHAL_FLAG_DESTROY);
    }
    windowBuffer = nullptr;
    unshare(memory);
    width = height = 0;
    startOver(turns);
}

bool WaylandPresent::State::makeBuffers(int newWidth, int newHeight, PictureFill fill) {
    releaseBuffers();
    if (newWidth <= 0 || newHeight <= 0) return false;
    box = letterboxFor(newWidth, newHeight, fill);
    if (box.width <= 0 || box.height <= 0) return false;
    inBuffer = box;
    inBuffer.left = inBuffer.top = 0;
    pictureBytes = static_cast<std::size_t>(box.width) * 4 * static_cast<std::size_t>(box.height);
    const std::size_t windowBytes = static_cast<std::size_t>(newWidth) * 4 * static_cast<std::size_t>(newHeight);
    if (!share(memory, pictureMemories * pictureBytes + windowBytes)) {
        releaseBuffers();
        return false;
    }
    for (int k = 0; k < pictureMemories; ++k) {
        buffers[k].pixels = static_cast<std::uint8_t*>(memory.memory) + k * pictureBytes;
    }
    windowBuffer = buffer(memory, pictureMemories * pictureBytes, newWidth, newHeight);
    if (windowBuffer == nullptr) {
        releaseBuffers();
        return false;
    }
    // Takes effect with the commit of SDL's surface that the present after
    // a new size makes.
    client.marshal(subsurface, subsurfaceSetPosition, nullptr, client.version(subsurface), 0, box.left, box.top);
    windowStale = true;
    width = newWidth;
    height = newHeight;
    return true;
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
    if (!loadClient(s.client)) return nullptr;
    const Client& c = s.client;
    s.display = info.info.wl.display;
    s.window = reinterpret_cast<wl_proxy*>(info.info.wl.surface);
    // From here on the destructor lets go of whatever was made.
    std::unique_ptr<WaylandPresent> present(new WaylandPresent(std::move(state)));
    if (!bindGlobals(s)) return nullptr;
    s.surface = c.marshal(s.compositor, compositorCreateSurface, c.surfaceInterface, c.version(s.compositor), 0, nullptr);
    if (s.surface == nullptr) return nullptr;
    s.subsurface = c.marshal(s.subcompositor, subcompositorGetSubsurface, c.subsurfaceInterface,
                             c.version(s.subcompositor), 0, nullptr, s.surface, s.window);
    if (s.subsurface == nullptr) return nullptr;
    c.marshal(s.subsurface, subsurfaceSetDesync, nullptr, c.version(s.subsurface), 0);
    wl_proxy* noInput = c.marshal(s.compositor, compositorCreateRegion, c.regionInterface, c.version(s.compositor), 0,
                                  nullptr);
    if (noInput == nullptr) return nullptr;
    c.marshal(s.surface, surfaceSetInputRegion, nullptr, c.version(s.surface), 0, noInput);
    c.marshal(noInput, regionDestroy, nullptr, c.version(noInput), WL_MARSHAL_FLAG_DESTROY);
    return present;
#else
    (void)window;
    return nullptr;
#endif
}

WaylandPresent::WaylandPresent(std::unique_ptr<State> state) : state_(std::move(state)) {}

WaylandPresent::~WaylandPresent() {
    State& s = *state_;
    const Client& c = s.client;
    const auto end = [&c](wl_proxy*& proxy, std::uint32_t destructor) {
        if (proxy != nullptr) c.marshal(proxy, destructor, nullptr, c.version(proxy), WL_MARSHAL_FLAG_DESTROY);
        proxy = nullptr;
    };
    s.releaseBuffers();
    if (s.question != nullptr) c.destroy(s.question);
    end(s.subsurface, subsurfaceDestroy);
    end(s.surface, surfaceDestroy);
    end(s.subcompositor, subcompositorDestroy);
    // Neither wl_shm (of version 1) nor wl_compositor has a request to end it.
    if (s.shm != nullptr) c.destroy(s.shm);
    if (s.compositor != nullptr) c.destroy(s.compositor);
    c.flush(s.display);
}

bool WaylandPresent::present(const FrameView& frame, int width, int height, PictureFill fill, bool spoilt) {
    State& s = *state_;
    const Client& c = s.client;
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
            c.flush(s.display);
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
        wl_proxy*& before = s.buffers[s.turns.shown].proxy;
        c.marshal(before, bufferDestroy, nullptr, c.version(before), WL_MARSHAL_FLAG_DESTROY);
        before = nullptr;
    }
    c.marshal(s.surface, surfaceAttach, nullptr, c.version(s.surface), 0, target.proxy, 0, 0);
    if (onScreen.whole) {
        c.marshal(s.surface, surfaceDamage, nullptr, c.version(s.surface), 0, 0, 0, s.box.width, s.box.height);
    } else {
        for (int k = 0; k < onScreen.count; ++k) {
            const PixelRect r = windowRectOf(s.inBuffer, onScreen.rects[k]);
            c.marshal(s.surface, surfaceDamage, nullptr, c.version(s.surface), 0, r.left, r.top, r.right - r.left,
                      r.bottom - r.top);
        }
    }
    c.marshal(s.surface, surfaceCommit, nullptr, c.version(s.surface), 0);
    noteCommit(s.turns, next);
    if (s.windowStale) {
        // The picture's surface shows, at first and at a new size, once
        // SDL's is committed after it.
        c.marshal(s.window, surfaceAttach, nullptr, c.version(s.window), 0, s.windowBuffer, 0, 0);
        c.marshal(s.window, surfaceDamage, nullptr, c.version(s.window), 0, 0, 0, width, height);
        c.marshal(s.window, surfaceCommit, nullptr, c.version(s.window), 0);
        s.windowStale = false;
    }
    if (answerWanted(s.turns)) s.ask();
    c.flush(s.display);
    return true;
}

}  // namespace taxameter
