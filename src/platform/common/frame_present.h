// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Presenting a frame the way every host with a picture does: keep the
// picture as last sent, send only the runs of rows that changed since
// (all of it when the host's copy may be spoilt or the palette changed),
// through the palette by the blit.
#include <array>
#include <cstdint>

#include "platform/common/frame_blit.h"
#include "platform/ega_colour.h"
#include "platform/platform.h"

namespace taxameter {

// Rectangles a present sends at most; what is left over joins the last.
inline constexpr int maxChangedRects = 8;

// The picture as the host last sent it.
struct ShownPicture {
    std::array<std::uint8_t, planeWidth * planeHeight> pixels{};
    std::array<std::uint8_t, 16> palette{};
    bool valid = false;  // false until the first present, and once spoilt
    // The frame's version it shows: a row changed at a later version may
    // differ, no other.
    std::uint64_t version = 0;
};

// What one present sends: plane rectangles, all of the plane when `whole`.
struct FrameUpdate {
    bool whole = false;
    int count = 0;
    PixelRect rects[maxChangedRects];
};

// The update that brings `shown` to `frame`; none (count 0) when nothing
// changed. Where the frame has row versions, only the rows changed since
// the version shown are compared.
FrameUpdate frameUpdate(const ShownPicture& shown, const FrameView& frame);

// The palette's 16 colours in the host's pixel format: `map(Rgb)` gives one.
template <class Map>
void paletteColours(const std::uint8_t* palette, std::uint32_t (&colours)[16], const Map& map) {
    for (int i = 0; i < 16; ++i) colours[i] = map(egaColour(palette[i]));
}

// Blits the update's rectangles of the frame into the target.
void blitUpdate(const FrameUpdate& update, const FrameView& frame, const std::uint32_t (&colours)[16],
                const Letterbox& box, const PixelTarget& target);

// Once the update has gone out: `shown` is the frame, at its version.
void noteShown(ShownPicture& shown, const FrameView& frame, const FrameUpdate& update);

}  // namespace taxameter
