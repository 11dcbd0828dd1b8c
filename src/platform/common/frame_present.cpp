// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/frame_present.h"

#include <cstddef>
#include <cstring>

namespace taxameter {

// Finds what must be sent to bring the last sent picture up to a frame, blits it, and records it
// as sent. The three steps share one FrameUpdate, and noteShown belongs after the update has gone
// out, since the next comparison starts from what it stored.
FrameUpdate frameUpdate(const ShownPicture& shown, const FrameView& frame) {
    FrameUpdate update;
    // A new palette can recolour pixels whose plane bytes are the same, which comparing the planes
    // would miss.
    update.whole = !shown.valid || std::memcmp(frame.palette, shown.palette.data(), shown.palette.size()) != 0;
    if (update.whole) {
        update.count = 1;
        update.rects[0] = wholePlane;
    } else {
        update.count = changedRects(shown.pixels.data(), frame.pixels, update.rects, maxChangedRects,
                                    frame.rowVersions, shown.version, frame.blockVersions);
    }
    return update;
}

void blitUpdate(const FrameUpdate& update, const FrameView& frame, const std::uint32_t (&colours)[16],
                const Letterbox& box, const PixelTarget& target) {
    for (int k = 0; k < update.count; ++k) blitRect(frame.pixels, colours, box, target, update.rects[k]);
}

void noteShown(ShownPicture& shown, const FrameView& frame, const FrameUpdate& update) {
    for (int k = 0; k < update.count; ++k) {
        const PixelRect& rect = update.rects[k];
        for (int y = rect.top; y < rect.bottom; ++y) {
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * planeWidth + rect.left;
            // Copying the rectangles is enough, because the pixels outside them were already
            // alike.
            std::memcpy(shown.pixels.data() + at, frame.pixels + at, static_cast<std::size_t>(rect.right - rect.left));
        }
    }
    std::memcpy(shown.palette.data(), frame.palette, shown.palette.size());
    shown.valid = true;
    shown.version = frame.version;
}

}  // namespace taxameter
