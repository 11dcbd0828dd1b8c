// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "services/draw/raster.h"
#include "services/screen/screen_state.h"

namespace taxameter {

namespace {

constexpr int lastX = screenWidth - 1;
constexpr int lastY = screenHeight - 1;

bool onScreen(int x, int y) { return x >= 0 && x <= lastX && y >= 0 && y <= lastY; }

// Narrows the parameter range [t0, t1] of the line to one screen edge
// (Liang-Barsky): p is the line's extent towards the edge, q the distance of
// the start from it. False when the line lies wholly beyond the edge.
bool clipEdge(double p, double q, double& t0, double& t1) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
        if (t > t1) return false;
        t0 = std::max(t0, t);
    } else {
        if (t < t0) return false;
        t1 = std::min(t1, t);
    }
    return true;
}

// The nearest pixel to a crossing; halfway goes to even, as everywhere else.
// The clamp only absorbs rounding noise of the crossing itself.
int nearestPixel(double value, int last) {
    return std::clamp(static_cast<int>(std::nearbyint(value)), 0, last);
}

// False when the line misses the screen; otherwise the ends outside are
// moved onto the screen edge.
bool clipToScreen(int& x1, int& y1, int& x2, int& y2) {
    const bool firstInside = onScreen(x1, y1);
    const bool secondInside = onScreen(x2, y2);
    if (firstInside && secondInside) return true;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0;
    double t1 = 1;
    if (!clipEdge(-dx, x1, t0, t1) || !clipEdge(dx, lastX - x1, t0, t1) || !clipEdge(-dy, y1, t0, t1) ||
        !clipEdge(dy, lastY - y1, t0, t1)) {
        return false;
    }
    const int startX = x1;
    const int startY = y1;
    if (!firstInside) {
        x1 = nearestPixel(startX + t0 * dx, lastX);
        y1 = nearestPixel(startY + t0 * dy, lastY);
    }
    if (!secondInside) {
        x2 = nearestPixel(startX + t1 * dx, lastX);
        y2 = nearestPixel(startY + t1 * dy, lastY);
    }
    return true;
}

// More steps in x than in y: the pixels of one row are contiguous, so each
// row's share is written as one run when y is about to move.
void steppedXMajor(ScreenState& screen, int x1, int y1, int x2, int dy, int sy, std::uint8_t colour) {
    const int dx = x2 - x1;
    int error = 2 * dy - dx;
    int y = y1;
    int runStart = x1;
    for (int x = x1; x < x2; ++x) {
        if (error >= 0) {
            writePixelRun(screen, y, runStart, x, colour);
            runStart = x + 1;
            y += sy;
            error += 2 * dy - 2 * dx;
        } else {
            error += 2 * dy;
        }
    }
    writePixelRun(screen, y, runStart, x2, colour);
}

void steppedYMajor(ScreenState& screen, int x1, int y1, int dx, int dy, int sy, std::uint8_t colour) {
    int error = 2 * dx - dy;
    int x = x1;
    int y = y1;
    writePixel(screen, x, y, colour);
    for (int step = 0; step < dy; ++step) {
        if (error >= 0) {
            ++x;
            error += 2 * dx - 2 * dy;
        } else {
            error += 2 * dx;
        }
        y += sy;
        writePixel(screen, x, y, colour);
    }
}

}  // namespace

void rasteriseLine(ScreenState& screen, int x1, int y1, int x2, int y2, std::uint8_t colour) {
    if (!clipToScreen(x1, y1, x2, y2)) return;
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int dx = x2 - x1;
    const int dy = std::abs(y2 - y1);
    const int sy = y2 > y1 ? 1 : -1;
    if (dy == 0) {
        writePixelRun(screen, y1, x1, x2, colour);
    } else if (dx >= dy) {
        steppedXMajor(screen, x1, y1, x2, dy, sy, colour);
    } else {
        steppedYMajor(screen, x1, y1, dx, dy, sy, colour);
    }
}

void fillRectangle(ScreenState& screen, int left, int top, int right, int bottom, std::uint8_t colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, lastX);
    bottom = std::min(bottom, lastY);
    if (left > right || top > bottom) return;
    for (int y = top; y <= bottom; ++y) writePixelRun(screen, y, left, right, colour);
}

}  // namespace taxameter
