// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window's settings (host_settings.h), and the size it opens at.
//
//   scale       1..8: the window is that many times 640 x 480, as far as
//               the display has room, and the picture takes whole factors
//               (fill whole) unless fill is set too
//   fill        sharp (the default): the picture as large as the window
//               allows in 4:3, by sharp scaling; whole: whole factors only
//   fullscreen  1: start in full screen; 0 or unset: in a window
//
// A value that cannot be used is named in a line of `problems`, for
// standard error, and counts as unset.
#include <optional>
#include <string>

#include "platform/common/frame_blit.h"
#include "platform/common/host_settings.h"

namespace taxameter {

struct WindowSettings {
    std::optional<int> scale;
    std::string scaleNamed;  // how a message names the scale's setting
    PictureFill fill = PictureFill::sharp;
    bool fullscreen = false;
    std::string problems;
};
WindowSettings windowSettingsFrom(const HostSettings& settings);

// The scale of the window on a display whose usable area (without panels
// and docks) is usableWidth x usableHeight: the asked one, capped to the
// largest that fits, or without one that largest; at least 1. A cap is
// noted in `problems`:
//   none, 1920 x 1080 -> 2;  none, 3840 x 2160 -> 4;  none, 800 x 600 -> 1;
//   3, 1920 x 1080 -> 2 (noted);  1, 3840 x 2160 -> 1.
// An area of 0 x 0 (unknown) leaves the asked scale, or 1.
int windowScaleFor(WindowSettings& settings, int usableWidth, int usableHeight);

struct WindowSize {
    int width = 0;
    int height = 0;
};
// The size the window opens at. With a scale, or with whole fill, that
// many times 640 x 480 (windowScaleFor). Otherwise the largest 4:3 size in
// steps of 32 x 24 that takes at most 15/16 of the usable height (the rest
// is for the title bar) and fits its width:
//   1366 x 768 -> 960 x 720;  1600 x 900 -> 1120 x 840;
//   1920 x 1080 -> 1344 x 1008;  320 x 240 -> 288 x 216;  unknown -> 640 x 480.
WindowSize windowSizeFor(WindowSettings& settings, int usableWidth, int usableHeight);

}  // namespace taxameter
