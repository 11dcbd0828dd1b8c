// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/gdi_presenter.h"

#include <cstring>

namespace taxameter {

// The pixels behind bits_ belong to the bitmap and go with it.
GdiPresenter::~GdiPresenter() {
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

void GdiPresenter::attach(HWND window, PictureFill fill) {
    window_ = window;
    fill_ = fill;
}

// The window's copy: a top-down 32-bit DIB of the client area's size.
bool GdiPresenter::fitBitmap(int width, int height, ShownPicture& shown) {
    // At an unchanged size the bitmap, its pixels and box_ all stay in use.
    if (bitmap_ != nullptr && width == width_ && height == height_) return true;
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    bitmap_ = nullptr;
    bits_ = nullptr;
    // A new bitmap holds nothing of the earlier picture, so the record of what is shown no longer
    // counts.
    shown.valid = false;
    // A minimised window has an empty client area; bits_ stays null and copyToWindow then returns
    // false.
    if (width <= 0 || height <= 0) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // The negative height puts row 0 at the top, so bitmap and window share coordinates, as copy
    // needs.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    if (bitmap_ == nullptr) return false;
    bits_ = static_cast<std::uint8_t*>(memory);
    width_ = width;
    height_ = height;
    box_ = letterboxFor(width, height, fill_);
    return true;
}

void GdiPresenter::copy(HDC dc, const RECT& area) {
    const HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ before = SelectObject(source, bitmap_);
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, source, area.left, area.top, SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a DC, so the earlier one goes back
    // first.
    SelectObject(source, before);
    DeleteDC(source);
}

bool GdiPresenter::copyToWindow(HDC dc, const RECT& area) {
    RECT client;
    GetClientRect(window_, &client);
    if (bits_ == nullptr || width_ != client.right || height_ != client.bottom) return false;
    copy(dc, area);
    return true;
}

// The plane through the palette into the window's copy, letterboxed: all
// of it when the copy may be spoilt, else the rectangles that changed since
// the last present; then those rectangles to the window.
bool GdiPresenter::paint(const FrameView& frame, bool spoilt, ShownPicture& shown) {
    RECT client;
    GetClientRect(window_, &client);
    if (spoilt) shown.valid = false;
    // Without a bitmap nothing is drawn; bitmap_ is null then, so the next paint tries again.
    if (!fitBitmap(client.right, client.bottom, shown)) return true;
    const FrameUpdate update = frameUpdate(shown, frame);
    if (update.count == 0) return true;
    // GDI may batch its calls: a copy still reading the bitmap must end before the pixels are
    // written directly.
    GdiFlush();
    std::uint32_t colours[16];
    paletteColours(frame.palette, colours, [](Rgb rgb) {
        // The DIB's pixel is 0x00RRGGBB: red 0xAA, green 0x55, blue 0 give 0x00AA5500.
        return (static_cast<std::uint32_t>(rgb.r) << 16) | (static_cast<std::uint32_t>(rgb.g) << 8) | rgb.b;
    });
    // A picture that starts at the corner has no bars on the left or top, and the clearing is
    // skipped.
    if (update.whole && (box_.left > 0 || box_.top > 0)) {
        std::memset(bits_, 0, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    }
    blitUpdate(update, frame, colours, box_, PixelTarget{bits_, width_ * 4, 4});
    const HDC dc = GetDC(window_);
    if (update.whole) {
        copy(dc, client);
    } else {
        for (int k = 0; k < update.count; ++k) {
            // The update's rectangles are in plane coordinates; box_ turns them into those of the
            // window.
            const PixelRect rect = windowRectOf(box_, update.rects[k]);
            copy(dc, RECT{rect.left, rect.top, rect.right, rect.bottom});
        }
    }
    ReleaseDC(window_, dc);
    // Noted after the copying, so that the next paint compares its frame with what the window was
    // given.
    noteShown(shown, frame, update);
    return true;
}

}  // namespace taxameter
