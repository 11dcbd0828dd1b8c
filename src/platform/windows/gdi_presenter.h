// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Windows host's present: the plane through the palette into a copy of
// the window's client area (a 32-bit DIB), letterboxed, and the rectangles
// that changed from there to the window through GDI. WM_PAINT copies from
// the same copy.
#include <windows.h>

#include <cstdint>

#include "platform/common/frame_blit.h"
#include "platform/host/host_parts.h"

namespace taxameter {

class GdiPresenter final : public Presenter {
public:
    GdiPresenter() = default;
    ~GdiPresenter() override;
    GdiPresenter(const GdiPresenter&) = delete;
    GdiPresenter& operator=(const GdiPresenter&) = delete;

    void attach(HWND window, PictureFill fill);
    void detach() { window_ = nullptr; }
    bool paint(const FrameView& frame, bool spoilt, ShownPicture& shown) override;
    // WM_PAINT: false when the copy is not of the client area's size (the
    // next present paints all of it then).
    bool copyToWindow(HDC dc, const RECT& area);

private:
    bool fitBitmap(int width, int height, ShownPicture& shown);
    void copy(HDC dc, const RECT& area);

    HWND window_ = nullptr;
    PictureFill fill_ = PictureFill::sharp;
    HBITMAP bitmap_ = nullptr;
    std::uint8_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    Letterbox box_;  // where the picture sits in the copy, made with it
};

}  // namespace taxameter
