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
#include "platform/desktop/sdl_connection.h"

namespace taxameter {

namespace {

// Requests of the core protocol by their numbers (wayland.xml).
constexpr std::uint32_t displayGetRegistry = 1;
constexpr std::uint32_t registryBind = 0;
constexpr std::uint32_t shmCreatePool = 0;
constexpr std::uint32_t poolCreateBuffer = 0;
constexpr std::uint32_t poolDestroy = 1;
constexpr std::uint32_t bufferDestroy = 0;
constexpr std::uint32_t surfaceAttach = 1;
constexpr std::uint32_t surfaceDamage = 2;
constexpr std::uint32_t surfaceCommit = 6;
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
           load(c.bufferInterface, "wl_buffer_interface");
}

struct Buffer {
    wl_proxy* proxy = nullptr;
    std::uint8_t* pixels = nullptr;
    bool busy = false;  // attached, and not yet released by the compositor
    ShownPicture shown;
};

}  // namespace

struct WaylandPresent::State {
    Client client;
    wl_display* display = nullptr;
    wl_proxy* surface = nullptr;
    wl_proxy* shm = nullptr;
    std::uint32_t shmName = 0;
    // The buffers' memory, for one window size.
    int width = 0;
    int height = 0;
    int fd = -1;
    void* memory = nullptr;
    std::size_t size = 0;
    wl_proxy* pool = nullptr;
    Letterbox box;
    Buffer buffers[2];
    int onScreen = -1;  // the buffer last attached

    void releaseBuffers();
    bool makeBuffers(int newWidth, int newHeight);
};

namespace {

void onGlobal(void* data, wl_proxy* /*registry*/, std::uint32_t name, const char* interface, std::uint32_t /*version*/) {
    auto* state = static_cast<WaylandPresent::State*>(data);
    if (std::strcmp(interface, "wl_shm") == 0 && state->shmName == 0) state->shmName = name;
}
void onGlobalRemove(void*, wl_proxy*, std::uint32_t) {}
struct RegistryListener {
    void (*global)(void*, wl_proxy*, std::uint32_t, const char*, std::uint32_t);
    void (*globalRemove)(void*, wl_proxy*, std::uint32_t);
};
const RegistryListener registryListener{onGlobal, onGlobalRemove};

void onRelease(void* data, wl_proxy* /*buffer*/) { static_cast<Buffer*>(data)->busy = false; }
struct BufferListener {
    void (*release)(void*, wl_proxy*);
};
const BufferListener bufferListener{onRelease};

template <class Listener>
void listen(const Client& c, wl_proxy* proxy, const Listener& listener, void* data) {
    c.addListener(proxy, reinterpret_cast<void (**)(void)>(const_cast<Listener*>(&listener)), data);
}

// wl_shm, bound on a queue of its own so that SDL's dispatching of the
// default queue meanwhile takes nothing of it; its events go to the
// default queue after.
wl_proxy* bindShm(WaylandPresent::State& s) {
    const Client& c = s.client;
    wl_event_queue* queue = c.createQueue(s.display);
    if (queue == nullptr) return nullptr;
    auto* wrapper = static_cast<wl_proxy*>(c.createWrapper(s.display));
    wl_proxy* shm = nullptr;
    if (wrapper != nullptr) {
        c.setQueue(wrapper, queue);
        wl_proxy* registry = c.marshal(wrapper, displayGetRegistry, c.registryInterface, c.version(wrapper), 0, nullptr);
        c.destroyWrapper(wrapper);
        if (registry != nullptr) {
            listen(c, registry, registryListener, &s);
            if (c.roundtripQueue(s.display, queue) >= 0 && s.shmName != 0) {
                shm = c.marshal(registry, registryBind, c.shmInterface, 1, 0, s.shmName, c.shmInterface->name, 1u,
                                nullptr);
                if (shm != nullptr) c.setQueue(shm, nullptr);
            }
            c.destroy(registry);
        }
    }
    c.destroyQueue(queue);
    return shm;
}

}  // namespace

void WaylandPresent::State::releaseBuffers() {
    for (Buffer& b : buffers) {
        if (b.proxy != nullptr) client.marshal(b.proxy, bufferDestroy, nullptr, client.version(b.proxy), WL_MARSHAL_FLAG_DESTROY);
        b = Buffer{};
    }
    if (pool != nullptr) client.marshal(pool, poolDestroy, nullptr, client.version(pool), WL_MARSHAL_FLAG_DESTROY);
    pool = nullptr;
    if (memory != nullptr) munmap(memory, size);
    memory = nullptr;
    if (fd >= 0) close(fd);
    fd = -1;
    width = height = 0;
    onScreen = -1;
}

bool WaylandPresent::State::makeBuffers(int newWidth, int newHeight) {
    releaseBuffers();
    if (newWidth <= 0 || newHeight <= 0) return false;
    const std::size_t stride = static_cast<std::size_t>(newWidth) * 4;
    const std::size_t one = stride * static_cast<std::size_t>(newHeight);
    size = 2 * one;
    fd = memfd_create("taxameter-picture", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        releaseBuffers();
        return false;
    }
    memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        memory = nullptr;
        releaseBuffers();
        return false;
    }
    pool = client.marshal(shm, shmCreatePool, client.poolInterface, client.version(shm), 0, nullptr, fd,
                          static_cast<std::int32_t>(size));
    if (pool == nullptr) {
        releaseBuffers();
        return false;
    }
    for (int k = 0; k < 2; ++k) {
        Buffer& b = buffers[k];
        b.proxy = client.marshal(pool, poolCreateBuffer, client.bufferInterface, client.version(pool), 0, nullptr,
                                 static_cast<std::int32_t>(k * one), newWidth, newHeight,
                                 static_cast<std::int32_t>(stride), formatXrgb8888);
        if (b.proxy == nullptr) {
            releaseBuffers();
            return false;
        }
        b.pixels = static_cast<std::uint8_t*>(memory) + k * one;
        listen(client, b.proxy, bufferListener, &b);
    }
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
    if (!loadClient(state->client)) return nullptr;
    state->display = info.info.wl.display;
    state->surface = reinterpret_cast<wl_proxy*>(info.info.wl.surface);
    state->shm = bindShm(*state);
    if (state->shm == nullptr) return nullptr;
    return std::unique_ptr<WaylandPresent>(new WaylandPresent(std::move(state)));
#else
    (void)window;
    return nullptr;
#endif
}

WaylandPresent::WaylandPresent(std::unique_ptr<State> state) : state_(std::move(state)) {}

WaylandPresent::~WaylandPresent() {
    State& s = *state_;
    s.releaseBuffers();
    if (s.shm != nullptr) s.client.destroy(s.shm);  // wl_shm has no request to end it
    s.client.flush(s.display);
}

bool WaylandPresent::present(const FrameView& frame, int width, int height, PictureFill fill, bool spoilt) {
    State& s = *state_;
    const Client& c = s.client;
    if (width != s.width || height != s.height) {
        if (!s.makeBuffers(width, height)) return true;  // nothing to show it in: as if shown
        s.box = letterboxFor(width, height, fill);
        spoilt = true;
    }
    if (spoilt) {
        for (Buffer& b : s.buffers) b.shown.valid = false;
    }
    const int next = s.onScreen < 0 ? 0 : 1 - s.onScreen;
    Buffer& target = s.buffers[next];
    if (target.busy) return false;
    // What the screen lacks, and what the buffer lacks (it may be older).
    FrameUpdate onScreen;
    onScreen.whole = true;
    if (s.onScreen >= 0) {
        onScreen = frameUpdate(s.buffers[s.onScreen].shown, frame);
        if (onScreen.count == 0) return true;
    }
    const FrameUpdate update = frameUpdate(target.shown, frame);
    if (update.count > 0) {
        std::uint32_t colours[16];
        paletteColours(frame.palette, colours,
                       [](Rgb rgb) { return (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b; });
        const int pitch = width * 4;
        if (update.whole && (s.box.left > 0 || s.box.top > 0)) {
            std::memset(target.pixels, 0, static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height));
        }
        blitUpdate(update, frame, colours, s.box, PixelTarget{target.pixels, pitch, 4});
        noteShown(target.shown, frame, update);
    }
    c.marshal(s.surface, surfaceAttach, nullptr, c.version(s.surface), 0, target.proxy, 0, 0);
    if (onScreen.whole) {
        c.marshal(s.surface, surfaceDamage, nullptr, c.version(s.surface), 0, 0, 0, width, height);
    } else {
        for (int k = 0; k < onScreen.count; ++k) {
            const PixelRect r = windowRectOf(s.box, onScreen.rects[k]);
            c.marshal(s.surface, surfaceDamage, nullptr, c.version(s.surface), 0, r.left, r.top, r.right - r.left,
                      r.bottom - r.top);
        }
    }
    c.marshal(s.surface, surfaceCommit, nullptr, c.version(s.surface), 0);
    c.flush(s.display);
    target.busy = true;
    s.onScreen = next;
    return true;
}

}  // namespace taxameter
