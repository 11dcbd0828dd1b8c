// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/x11_present.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/common/frame_blit.h"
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
    // The picture is at most maxPicturePixels: in a larger window it sits
    // in the middle, at `left`, `top`, black around it.
    int windowWidth = 0;
    int windowHeight = 0;
    int left = 0;
    int top = 0;

    void fillAround() const;

    void dropPicture() {
        if (surface != nullptr) SDL_FreeSurface(surface);
        surface = nullptr;
        if (image != nullptr) {
            image->data = nullptr;  // the vector's, not Xlib's to free
            XDestroyImage(image);
        }
        image = nullptr;
        pixels = std::vector<std::uint8_t>{};  // a large picture's memory goes back at once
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

// The window outside the picture, black, in four rectangles that the
// server fills itself.
void X11Present::Impl::fillAround() const {
    if (surface == nullptr || (surface->w == windowWidth && surface->h == windowHeight)) return;
    XSetForeground(display, gc, 0);
    const int right = left + surface->w;
    const int bottom = top + surface->h;
    XFillRectangle(display, window, gc, 0, 0, static_cast<unsigned>(windowWidth), static_cast<unsigned>(top));
    XFillRectangle(display, window, gc, 0, bottom, static_cast<unsigned>(windowWidth),
                   static_cast<unsigned>(windowHeight - bottom));
    XFillRectangle(display, window, gc, 0, top, static_cast<unsigned>(left), static_cast<unsigned>(surface->h));
    XFillRectangle(display, window, gc, right, top, static_cast<unsigned>(windowWidth - right),
                   static_cast<unsigned>(surface->h));
}

X11Present::X11Present(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Present::~X11Present() {
    impl_->dropPicture();
    if (displayLoss().empty()) XFreeGC(impl_->display, impl_->gc);
}

SDL_Surface* X11Present::surface(int windowWidth, int windowHeight) {
    Impl& p = *impl_;
    const PixelSize size = boundedPictureSize(windowWidth, windowHeight);
    const int width = size.width;
    const int height = size.height;
    p.windowWidth = windowWidth;
    p.windowHeight = windowHeight;
    p.left = (windowWidth - width) / 2;
    p.top = (windowHeight - height) / 2;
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
    // The surface only describes the memory: its pixels' colours come from
    // the visual's own masks (pixelOf), which SDL knows no format of at
    // 30 bits of depth.
    p.surface = SDL_CreateRGBSurfaceWithFormatFrom(
        p.pixels.data(), width, height, p.image->bits_per_pixel, p.image->bytes_per_line,
        p.image->bits_per_pixel == 32 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565);
    if (p.surface == nullptr) p.dropPicture();
    return p.surface;
}

std::uint32_t X11Present::pixelOf(Rgb rgb) const {
    const Visual& visual = *impl_->visual;
    return trueColourPixel(rgb, static_cast<std::uint32_t>(visual.red_mask), static_cast<std::uint32_t>(visual.green_mask),
                           static_cast<std::uint32_t>(visual.blue_mask));
}

void X11Present::send(const SDL_Rect* rects, int count) {
    Impl& p = *impl_;
    if (p.image == nullptr) return;
    for (int k = 0; k < count; ++k) {
        const SDL_Rect& r = rects[k];
        if (r.w <= 0 || r.h <= 0) continue;
        if (r.x == 0 && r.y == 0 && r.w == p.surface->w && r.h == p.surface->h) p.fillAround();
        XPutImage(p.display, p.window, p.gc, p.image, r.x, r.y, p.left + r.x, p.top + r.y, static_cast<unsigned>(r.w),
                  static_cast<unsigned>(r.h));
    }
    XFlush(p.display);
}

}  // namespace taxameter
