/*
 * Reads the window's scale and full-screen choice from the environment, one bounded integer each.
 */
#include "platform/window_settings.h"

#include <cstdlib>

namespace taxameter {

namespace {

int integerSetting(const char* name, int fallback, int low, int high) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return fallback;
    char* end = nullptr;
    const long parsed = std::strtol(value, &end, 10);
    // Text left over after the number, as in "2x", gives the fallback; an overflowing number comes
    // back as LONG_MAX or LONG_MIN and fails the range test.
    if (*end != '\0' || parsed < low || parsed > high) return fallback;
    return static_cast<int>(parsed);
}

}  // namespace

WindowSettings windowSettingsFromEnvironment() {
    WindowSettings settings;
    settings.scale = integerSetting("TAXAMETER_SCALE", 1, 1, 8);
    settings.fullscreen = integerSetting("TAXAMETER_FULLSCREEN", 0, 0, 1) == 1;
    return settings;
}

}  // namespace taxameter
