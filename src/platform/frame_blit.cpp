/*
 * Places the pixel plane in a window and copies its rows there through a palette. The box that
 * letterboxFor computes ties the rest together: windowRowsOf turns plane rows into window rows
 * with it, and blitRows cuts its work to those rows, so box and target must belong to the same
 * window size. changedRows compares planes alone and yields a band of rows that blitRows can take.
 * Nothing is kept between calls.
 */
#include "platform/frame_blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/platform.h"

namespace taxameter {

Letterbox letterboxFor(int windowWidth, int windowHeight) {
    Letterbox box;
    // The tighter axis sets the scale; a window smaller than the plane divides to 0 and is raised
    // to 1.
    box.scale = std::max(1, std::min(windowWidth / planeWidth, windowHeight / planeHeight));
    box.left = std::max(0, (windowWidth - planeWidth * box.scale) / 2);
    box.top = std::max(0, (windowHeight - planeHeight * box.scale) / 2);
    box.width = std::max(0, std::min(planeWidth * box.scale, windowWidth - box.left));
    box.height = std::max(0, std::min(planeHeight * box.scale, windowHeight - box.top));
    return box;
}

// With scale 2, top 10 and height 400, rows [3, 5) give 6 and 10, so window rows [16, 20). A
// reversed range comes out empty.
RowSpan windowRowsOf(const Letterbox& box, int firstRow, int endRow) {
    const int first = std::min(box.height, std::max(0, firstRow) * box.scale);
    const int end = std::min(box.height, std::max(firstRow, endRow) * box.scale);
    return RowSpan{box.top + first, box.top + std::max(first, end)};
}

RowSpan changedRows(const std::uint8_t* shown, const std::uint8_t* current) {
    const auto rowDiffers = [&](int y) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * planeWidth;
        return std::memcmp(shown + at, current + at, planeWidth) != 0;
    };
    int first = 0;
    while (first < planeHeight && !rowDiffers(first)) ++first;
    // Equal planes must leave here: the scan from the end has no bound but a differing row.
    if (first == planeHeight) return RowSpan{};
    int end = planeHeight;
    while (!rowDiffers(end - 1)) --end;
    return RowSpan{first, end};
}

void blitRows(const std::uint8_t* plane, const std::uint32_t (&colours)[16], const Letterbox& box,
              const PixelTarget& target, int firstRow, int endRow) {
    const RowSpan span = windowRowsOf(box, firstRow, endRow);
    const int bytesPerPixel = target.bytesPerPixel;
    // y counts from the picture's top, so y / scale is the plane row.
    for (int y = span.first - box.top; y < span.end - box.top; ++y) {
        std::uint8_t* row = target.pixels + static_cast<std::ptrdiff_t>(box.top + y) * target.pitch +
                            static_cast<std::ptrdiff_t>(box.left) * bytesPerPixel;
        const std::uint8_t* source = plane + static_cast<std::ptrdiff_t>(y / box.scale) * planeWidth;
        // Each plane pixel once, repeated `scale` times: no division per
        // pixel, and a plain store on the usual 32-bit surface.
        for (int x = 0; x < box.width; ++source) {
            const std::uint32_t colour = colours[*source & 15];
            for (int repeat = 0; repeat < box.scale && x < box.width; ++repeat, ++x) {
                std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(x) * bytesPerPixel;
                if (bytesPerPixel == 4) {
                    std::memcpy(pixel, &colour, sizeof colour);
                } else {
                    // A narrower format: the first bytes of the mapped
                    // value, its low bytes on a little-endian machine.
                    std::memcpy(pixel, &colour, static_cast<std::size_t>(bytesPerPixel));
                }
            }
        }
    }
}

}  // namespace taxameter
