#pragma once
// The window's settings from the environment: TAXAMETER_SCALE (1..8,
// default 1) and TAXAMETER_FULLSCREEN (1: start in full screen). A value
// outside its range counts as unset.
namespace taxameter {

struct WindowSettings {
    int scale = 1;
    bool fullscreen = false;
};
WindowSettings windowSettingsFromEnvironment();

}  // namespace taxameter
