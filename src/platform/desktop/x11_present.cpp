// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/x11_present.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/desktop/display_loss.h"

namespace taxameter {

struct X11Present::Impl {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    // The picture: the pixels, the image that describes them to Xlib and
    // the surface that describes them to SDL, all of the same size.
    std::vector<std::uint8_t> pixels;
    XImage* image = nullptr;
    SDL_Surface* surface = nullptr;

    void dropPicture() {
        if (surface != nullptr) SDL_FreeSurface(surface);
        surface = nullptr;
        if (image != nullptr) {
            image->data = nullptr;  // the vector's, not Xlib's to free
            XDestroyImage(image);
        }
        image = nullptr;
    }
};

std::unique_ptr<X11Present> X11Present::open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->display = info.info.x11.display;
    impl->window = info.info.x11.window;
    XWindowAttributes attributes;
    // SDL gives the window a direct colour visual where there is one, with
    // a colour map that it fills as a straight ramp: a pixel is its
    // channels' bits there too, as in true colour.
    if (XGetWindowAttributes(impl->display, impl->window, &attributes) == 0 || attributes.visual == nullptr ||
        (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor)) {
        return nullptr;
    }
    impl->visual = attributes.visual;
    impl->depth = attributes.depth;
    // The pixel size the server takes images of this depth in.
    XImage* probe = XCreateImage(impl->display, impl->visual, static_cast<unsigned>(impl->depth), ZPixmap, 0,
                                 nullptr, 1, 1, 32, 0);
    if (probe == nullptr) return nullptr;
    const int bits = probe->bits_per_pixel;
    XDestroyImage(probe);
    if (bits != 16 && bits != 32) return nullptr;
    impl->gc = XCreateGC(impl->display, impl->window, 0, nullptr);
    if (impl->gc == nullptr) return nullptr;
    return std::unique_ptr<X11Present>(new X11Present(std::move(impl)));
}

X11Present::X11Present(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Present::~X11Present() {
    impl_->dropPicture();
    if (displayLoss().empty()) XFreeGC(impl_->display, impl_->gc);
}

SDL_Surface* X11Present::surface(int width, int height) {
    Impl& p = *impl_;
    if (p.surface != nullptr && p.surface->w == width && p.surface->h == height) return p.surface;
    p.dropPicture();
    if (width <= 0 || height <= 0) return nullptr;
    p.image = XCreateImage(p.display, p.visual, static_cast<unsigned>(p.depth), ZPixmap, 0, nullptr,
                           static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (p.image == nullptr) return nullptr;
    // The pixels in this machine's byte order; Xlib turns them round for a
    // server of the other order.
    p.image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    p.pixels.assign(static_cast<std::size_t>(p.image->bytes_per_line) * static_cast<std::size_t>(height), 0);
    p.image->data = reinterpret_cast<char*>(p.pixels.data());
    p.surface = SDL_CreateRGBSurfaceFrom(p.pixels.data(), width, height, p.image->bits_per_pixel,
                                         p.image->bytes_per_line, static_cast<Uint32>(p.visual->red_mask),
                                         static_cast<Uint32>(p.visual->green_mask),
                                         static_cast<Uint32>(p.visual->blue_mask), 0);
    if (p.surface == nullptr) p.dropPicture();
    return p.surface;
}

void X11Present::send(const SDL_Rect* rects, int count) {
    Impl& p = *impl_;
    if (p.image == nullptr) return;
    for (int k = 0; k < count; ++k) {
        const SDL_Rect& r = rects[k];
        if (r.w <= 0 || r.h <= 0) continue;
        XPutImage(p.display, p.window, p.gc, p.image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                  static_cast<unsigned>(r.h));
    }
    XFlush(p.display);
}

}  // namespace taxameter
