// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Sharp scaling of the plane to a picture of any size: each window pixel
// takes the plane pixels it covers, in the share it covers them. At a
// whole-number factor every window pixel lies inside one plane pixel and
// the picture is exactly the plain blow-up; between whole numbers only the
// one window pixel that straddles an edge between two plane pixels is a
// mixture, so edges stay crisp and no row or column is doubled more often
// than its neighbours. Smaller than the plane, a window pixel takes the
// plane pixel where it begins and the next one in their shares.
#include <cstdint>
#include <vector>

namespace taxameter {

// What one window column (or row) shows: plane column `first`, mixed with
// the next one by `next` / 256.
struct ScaleTap {
    std::uint16_t first = 0;
    std::uint16_t next = 0;  // 0 .. 255: the next plane pixel's share
};

// The taps of `size` window pixels showing `planeSize` plane pixels.
//   640 -> 640: {0,0} {1,0} ...          1280 -> 640: {0,0} {0,0} {1,0} ...
//   800 -> 640: window pixel 3 is {2, 64}: a quarter of it shows plane pixel 3
//   320 -> 640: {0,128} {2,128} ...: each the mean of two
std::vector<ScaleTap> scaleTaps(int size, int planeSize);

// The first window pixel that shows plane pixel `from` or later, and one
// past the last that shows a plane pixel before `to`: the window's span of
// the plane span [from, to).
struct TapSpan {
    int first = 0;
    int end = 0;
};
TapSpan tapSpan(const std::vector<ScaleTap>& taps, int from, int to);

// a mixed with b by share / 256, each of the four bytes on its own: right
// for any pixel format of four 8-bit channels.
inline std::uint32_t mixPixels(std::uint32_t a, std::uint32_t b, std::uint32_t share) {
    const std::uint32_t keep = 256 - share;
    const std::uint32_t evenBytes = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * share) >> 8 & 0x00FF00FFu;
    const std::uint32_t oddBytes = ((a >> 8 & 0x00FF00FFu) * keep + (b >> 8 & 0x00FF00FFu) * share) & 0xFF00FF00u;
    return evenBytes | oddBytes;
}

}  // namespace taxameter
