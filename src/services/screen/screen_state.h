// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The display state: mode, pixel plane, palette, text cursor, colours, pen.
#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/ega_colour.h"
#include "platform/platform.h"

namespace taxameter {

enum class ScreenMode : std::uint8_t { text80x25, graphics640x480 };

inline constexpr int screenWidth = planeWidth;
inline constexpr int screenHeight = planeHeight;
inline constexpr int textColumns = 80;
inline constexpr int graphicsRows = 30;
inline constexpr int textModeRows = 25;
// Rows 1 to 29 scroll; row 30 can be written but never moves.
inline constexpr int lastScrollingRow = 29;
inline constexpr int cellWidth = 8;
inline constexpr int cellHeight = 16;

// The 16 entries as the graphics mode loads them, as 6-bit EGA colour numbers
// (rgbRGB: bit 0 blue, 1 green, 2 red at two thirds, 3 to 5 the same at one
// third).
inline constexpr std::array<std::uint8_t, 16> defaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                                56, 57, 58, 59, 60, 61, 62, 63};

struct ScreenState {
    ScreenMode mode = ScreenMode::text80x25;
    // The run has shown the graphics screen: a window that the error report
    // appears in (services/program_end/error_screen.h).
    bool graphicsUsed = false;
    std::array<std::uint8_t, screenWidth * screenHeight> pixels{};
    std::array<std::uint8_t, 16> palette = defaultPalette;
    std::uint8_t border = 0;
    int cursorRow = 1;
    int cursorColumn = 1;
    bool wrapPending = false;
    std::uint8_t textColour = 7;
    std::uint8_t lineColour = 7;
    // The pen of the drawing commands, lines and boxes. Selecting a mode puts
    // it at the centre with drawColour 15 and drawAngle 0; the scale stays.
    // Clearing the screen moves it to the centre only.
    std::uint8_t drawColour = 15;
    std::int16_t penX = 320;
    std::int16_t penY = 240;
    // Relative moves go n * drawScale / 4 pixels.
    int drawScale = 4;
    // Degrees, counter-clockwise as seen on the screen; turns relative moves.
    int drawAngle = 0;
    // Changes whenever what the display shows changes (a pixel that gets a
    // new index, a palette change); the host presents only then.
    std::uint64_t version = 0;
    // For each row, the version at which a pixel of it last got a new index
    // (FrameView::rowVersions).
    std::array<std::uint64_t, screenHeight> rowVersions{};
    // The same for each block of versionBlockWidth pixels of a row, row by
    // row (FrameView::blockVersions).
    std::array<std::uint64_t, screenHeight * versionBlocks> blockVersions{};
};

// Rows first to last (exclusive) changed in the version the screen is at.
inline void noteRowsChanged(ScreenState& screen, int first, int last) {
    std::fill(screen.rowVersions.begin() + first, screen.rowVersions.begin() + last, screen.version);
    std::fill(screen.blockVersions.begin() + first * versionBlocks, screen.blockVersions.begin() + last * versionBlocks,
              screen.version);
}

// The one pixel write of the program: the pixels x1..x2 of row y, already
// clipped by the caller (0 <= x1 <= x2 < 640, 0 <= y < 480), get `colour`.
// Inline: the read-outs and glyphs call it thousands of times a pass.
inline void writePixelRun(ScreenState& screen, int y, int x1, int x2, std::uint8_t colour) {
    std::uint8_t* row = screen.pixels.data() + static_cast<std::size_t>(y) * screenWidth;
    std::uint8_t* const end = row + x2 + 1;
    // The meter repaints its read-outs on every pass, mostly with what is
    // already there: only the part from the first differing pixel on needs
    // storing, and only that counts as a change of the picture.
    std::uint8_t* first = row + x1;
    while (first != end && *first == colour) ++first;
    if (first == end) return;
    std::fill(first, end, colour);
    const std::uint64_t version = ++screen.version;
    screen.rowVersions[static_cast<std::size_t>(y)] = version;
    std::uint64_t* const blocks = screen.blockVersions.data() + static_cast<std::size_t>(y) * versionBlocks;
    std::fill(blocks + (first - row) / versionBlockWidth, blocks + x2 / versionBlockWidth + 1, version);
}

inline void writePixel(ScreenState& screen, int x, int y, std::uint8_t colour) {
    writePixelRun(screen, y, x, x, colour);
}

// The latest version at which a pixel of rows first to last (inclusive) got
// a new index: a drawing that noted the version after it was made still
// shows there, pixel for pixel, while this is no later.
inline std::uint64_t rowsVersion(const ScreenState& screen, int first, int last) {
    return *std::max_element(screen.rowVersions.begin() + first, screen.rowVersions.begin() + last + 1);
}

inline std::uint8_t pixelAt(const ScreenState& screen, int x, int y) {
    return screen.pixels[static_cast<std::size_t>(y) * screenWidth + static_cast<std::size_t>(x)];
}

// The picture as the host presents it.
inline FrameView frameOf(const ScreenState& screen) {
    return FrameView{screen.pixels.data(), screen.palette.data(), screen.version, screen.rowVersions.data(),
                     screen.blockVersions.data()};
}

}  // namespace taxameter
