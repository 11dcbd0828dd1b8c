// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window's settings from the environment, and the scale that fits.
//
//   TAXAMETER_SCALE       1..8: the window is that many times 640 x 480,
//                         as far as the display has room; unset: the
//                         largest whole factor that fits the display
//   TAXAMETER_FULLSCREEN  1: start in full screen; 0 or unset: in a window
//
// A value that cannot be used is named in a line of `problems`, for
// standard error, and counts as unset.
#include <optional>
#include <string>

namespace taxameter {

struct WindowSettings {
    std::optional<int> scale;
    bool fullscreen = false;
    std::string problems;
};
// The settings from the two values (null: unset).
WindowSettings windowSettingsFrom(const char* scale, const char* fullscreen);
WindowSettings windowSettingsFromEnvironment();

// The scale of the window on a display whose usable area (without panels
// and docks) is usableWidth x usableHeight: the asked one, capped to the
// largest that fits, or without one that largest; at least 1. A cap is
// noted in `problems`:
//   none, 1920 x 1080 -> 2;  none, 3840 x 2160 -> 4;  none, 800 x 600 -> 1;
//   3, 1920 x 1080 -> 2 (noted);  1, 3840 x 2160 -> 1.
// An area of 0 x 0 (unknown) leaves the asked scale, or 1.
int windowScaleFor(WindowSettings& settings, int usableWidth, int usableHeight);

}  // namespace taxameter
