// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/common/sharp_scale.h"

#include <algorithm>
#include <cstdint>

namespace taxameter {

std::vector<ScaleTap> scaleTaps(int size, int planeSize) {
    std::vector<ScaleTap> taps(static_cast<std::size_t>(std::max(0, size)));
    if (size <= 0 || planeSize <= 0) return taps;
    // Counted in units of 1 / (size * planeSize) of the plane: plane pixel
    // i covers [i * size, (i + 1) * size), window pixel x covers
    // [x * planeSize, (x + 1) * planeSize). Whole numbers, so the same
    // size always gives the same taps.
    const std::int64_t plane = size;
    const std::int64_t window = planeSize;
    for (int x = 0; x < size; ++x) {
        const std::int64_t begin = x * window;
        const std::int64_t end = begin + window;
        const std::int64_t first = begin / plane;
        const std::int64_t edge = (first + 1) * plane;
        std::int64_t share = 0;
        if (end > edge && first + 1 < planeSize) share = std::min<std::int64_t>(255, (end - edge) * 256 / window);
        taps[static_cast<std::size_t>(x)] = ScaleTap{static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(share)};
    }
    return taps;
}

TapSpan tapSpan(const std::vector<ScaleTap>& taps, int from, int to) {
    const auto shows = [](const ScaleTap& tap) { return tap.first + (tap.next > 0 ? 1 : 0); };
    const auto begin = std::partition_point(taps.begin(), taps.end(), [&](const ScaleTap& tap) { return shows(tap) < from; });
    const auto end = std::partition_point(begin, taps.end(), [&](const ScaleTap& tap) { return tap.first < to; });
    TapSpan span;
    if (from >= to) return span;
    span.first = static_cast<int>(begin - taps.begin());
    span.end = std::max(span.first, static_cast<int>(end - taps.begin()));
    return span;
}

}  // namespace taxameter
