// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/seven_segment_reader.h"

#include <array>
#include <set>

namespace taxameter::testing {

namespace {

// A segment's pixels relative to the digit origin, as a rectangle.
struct SegmentArea {
    // Both corners belong to the rectangle: 0, 0, 1, 10 is 2 pixels wide and 11 high.
    int x1, y1, x2, y2;
};
// Segments 1 to 7: upper left, top, upper right, middle, lower left, lower
// right, bottom.
constexpr std::array<SegmentArea, 7> segmentAreas = {{
    {0, 0, 1, 10}, {3, 0, 19, 0}, {21, 0, 22, 10}, {3, 11, 19, 11},
    {0, 12, 1, 22}, {21, 12, 22, 22}, {3, 22, 19, 22},
}};

// The lit segments of each digit, and of the blank position.
const std::array<std::set<int>, 11> litSegments = {{
    {1, 2, 3, 5, 6, 7}, {3, 6}, {2, 3, 4, 5, 7}, {2, 3, 4, 6, 7}, {1, 3, 4, 6},
    {1, 2, 4, 6, 7}, {1, 4, 5, 6, 7}, {2, 3, 6}, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 6, 7}, {},
}};

// The rectangles don't overlap, so the first hit is the only one. 0 means a pixel between the
// segments.
int segmentAt(int dx, int dy) {
    for (int k = 0; k < 7; ++k) {
        const SegmentArea& a = segmentAreas[static_cast<std::size_t>(k)];
        if (dx >= a.x1 && dx <= a.x2 && dy >= a.y1 && dy <= a.y2) return k + 1;
    }
    return 0;
}

}  // namespace

// Reads a 23 x 23 cell and gives '?' for anything that is not exactly a digit or a blank. Segment
// pixels must be `lit` or 0, the others `background`. `lit` must not be 0, or dark segments would
// read as lit.
char digitAt(const ScreenState& screen, int x0, int y0, std::uint8_t lit, std::uint8_t background) {
    std::set<int> on;
    std::set<int> off;
    for (int dy = 0; dy < 23; ++dy) {
        for (int dx = 0; dx < 23; ++dx) {
            const std::uint8_t index = pixelAt(screen, x0 + dx, y0 + dy);
            const int segment = segmentAt(dx, dy);
            if (segment == 0) {
                if (index != background) return '?';
            } else if (index == lit) {
                on.insert(segment);
            } else if (index == 0) {
                off.insert(segment);
            } else {
                return '?';
            }
        }
    }
    // A segment in both sets was drawn only in part.
    for (const int segment : on) {
        if (off.contains(segment)) return '?';
    }
    // The position in the table is the digit: segments 3 and 6 alone give '1'. Entry 10, with
    // nothing lit, is the blank.
    for (std::size_t value = 0; value < litSegments.size(); ++value) {
        if (on == litSegments[value]) return value == 10 ? ' ' : static_cast<char>('0' + value);
    }
    return '?';
}

std::string clockShown(const ScreenState& screen, std::uint8_t background) {
    std::string shown;
    // The cells start 28 pixels apart, from 355 to 551, so the 5 columns between two cells are not
    // checked.
    for (int k = 0; k < 8; ++k) shown.push_back(digitAt(screen, 355 + 28 * k, 435, 15, background));
    return shown;
}

std::string amountShown(const ScreenState& screen, std::uint8_t background) {
    std::string shown;
    for (int k = 0; k < 6; ++k) {
        // The comma is added to the text, not read from the screen: digits 123456 give "1234,56".
        if (k == 4) shown.push_back(',');
        shown.push_back(digitAt(screen, 125 + 38 * k, 164, 14, background));
    }
    return shown;
}

}  // namespace taxameter::testing
