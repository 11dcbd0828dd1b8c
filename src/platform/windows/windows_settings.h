// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Windows host's settings: the file in the user's roaming application
// data folder, %APPDATA%\taxameter\taxameter.conf, and the environment,
// both read as Windows' wide text and carried as UTF-8, so that paths and
// printer names outside the ANSI code page work.
#include <string>

#include "platform/common/host_settings.h"

namespace taxameter {

// The settings file in the application data folder `appData` (wide, as
// Windows names it); empty when there is no such folder.
std::wstring windowsSettingsFilePath(const std::wstring& appData);

// The roaming application data folder of the user: %APPDATA%, which
// Windows sets at logon from the user's profile; empty when it is unset.
std::wstring roamingAppData();

// The variable `name` as UTF-8; null when it is unset.
const char* utf8Variable(const char* name, std::string& storage);

HostSettings windowsHostSettings();

}  // namespace taxameter
