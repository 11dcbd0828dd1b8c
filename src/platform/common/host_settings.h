// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The host's settings: the printer, the window's scale, the picture's fill
// and full screen, from the settings file and the environment.
//
//   $XDG_CONFIG_HOME/taxameter/taxameter.conf (default
//   ~/.config/taxameter/taxameter.conf; on Windows
//   %APPDATA%\taxameter\taxameter.conf), lines such as
//       # the office printer
//       printer = cups:Buero
//       scale = 2
//       fill = whole
//       fullscreen = 1
//   TAXAMETER_PRINTER, TAXAMETER_SCALE, TAXAMETER_FILL, TAXAMETER_FULLSCREEN
//   override the file's lines.
//
// A line that is no setting (an unknown key, no "=", a NUL byte) is named
// in a line of `problems`, for standard error, and skipped, the first ten
// of them by themselves and the rest in a count; the values are checked by
// those who use them (window_settings.h, the printer ports).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/common/small_file.h"

namespace taxameter {

// A value and where it came from, for the message that names it.
struct SettingValue {
    std::string value;
    std::string origin;  // "TAXAMETER_SCALE" or "/home/u/.config/taxameter/taxameter.conf:3: scale"
    bool fromFile = false;
};

// How a message names the setting: "TAXAMETER_SCALE=abc", or
// "PATH:3: scale = abc" for a line of the file (the value echoed).
std::string settingNamed(const SettingValue& setting);

struct HostSettings {
    std::optional<SettingValue> printer;
    std::optional<SettingValue> scale;
    std::optional<SettingValue> fill;
    std::optional<SettingValue> fullscreen;
    std::string problems;
};

// The settings of a file's text; `path` names it in messages. A key's last
// line counts; an empty value counts as unset, as an empty variable does.
HostSettings settingsFromFile(std::string_view text, std::string_view path);

// The variables that are set and not empty replace what the file said.
// `lookUp` is getenv (or its Windows counterpart, in UTF-8), or a test's
// table; its answer need last only until the next call.
using Environment = std::function<const char*(const char*)>;
void takeEnvironment(HostSettings& settings, const Environment& lookUp);

// A file in one of the user's base folders: in `base` (the value of
// XDG_CONFIG_HOME, XDG_STATE_HOME...) when that is absolute, else in HOME's
// `fallback`; empty when neither is set.
//   xdgFilePath(nullptr, "/home/u", ".config", "taxameter/taxameter.conf")
//     -> "/home/u/.config/taxameter/taxameter.conf"
std::string xdgFilePath(const char* base, const char* home, std::string_view fallback, std::string_view file);

// The settings file's path: XDG_CONFIG_HOME's, else HOME's .config; empty
// when neither is set.
std::string settingsFilePath(const char* xdgConfigHome, const char* home);

// The settings of the file at `path` as readSmallFile found it: a missing
// file gives no settings; one that is refused (a folder, a FIFO, too
// large, unreadable) is named in `problems` and gives none either.
HostSettings settingsFromSmallFile(const SmallFile& file, const std::string& path);

// The file (if it exists) and the environment of this process, where the
// rules above find them (the Windows host has its own, windows_settings.h).
HostSettings hostSettings();

}  // namespace taxameter
