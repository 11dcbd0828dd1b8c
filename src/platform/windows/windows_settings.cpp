// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/windows_settings.h"

#include <windows.h>

#include <deque>

#include "platform/win32/wide_text.h"

namespace taxameter {

namespace {

// A variable's wide value; false when it is unset.
bool wideVariable(const std::wstring& name, std::wstring& value) {
    value.assign(256, L'\0');
    for (;;) {
        // A length of 0 means unset or empty, and only the error code tells which; it is cleared
        // so that an older error cannot be mistaken for this call's.
        SetLastError(0);
        const DWORD length = GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            value.clear();
            return GetLastError() != ERROR_ENVVAR_NOT_FOUND;
        }
        // On success the length leaves out the terminator. A value of 300 units first returns 301;
        // the second call, with room for 301, returns 300 and ends the loop.
        if (length < value.size()) {
            value.resize(length);
            return true;
        }
        value.assign(length, L'\0');  // too small: `length` counts the terminator
    }
}

}  // namespace

std::wstring windowsSettingsFilePath(const std::wstring& appData) {
    if (appData.empty()) return {};
    const bool separated = appData.back() == L'\\' || appData.back() == L'/';
    return appData + (separated ? L"" : L"\\") + L"taxameter\\taxameter.conf";
}

std::wstring roamingAppData() {
    std::wstring folder;
    return wideVariable(L"APPDATA", folder) ? folder : std::wstring{};
}

// The result points into `storage` and lasts only while that string is unchanged.
const char* utf8Variable(const char* name, std::string& storage) {
    std::wstring value;
    if (!wideVariable(wideOfUtf8(name), value)) return nullptr;
    storage = utf8OfWide(value);
    return storage.c_str();
}

HostSettings windowsHostSettings() {
    HostSettings settings;
    const std::wstring path = windowsSettingsFilePath(roamingAppData());
    // Without the folder the settings keep their defaults, and only the environment is read.
    if (!path.empty()) {
        const std::string named = utf8OfWide(path);
        settings = settingsFromSmallFile(readSmallFile(named, settingsFileBound), named);
    }
    std::deque<std::string> values;  // each answer lasts while the settings are taken
    // A deque leaves its elements in place as it grows, so pointers to earlier answers stay valid.
    takeEnvironment(settings, [&values](const char* name) { return utf8Variable(name, values.emplace_back()); });
    return settings;
}

}  // namespace taxameter
