// SPDX-License-Identifier: GPL-2.0-or-later
// The start's warnings on Windows, where a program started from the Start
// menu or by a double click has no console: kept in the user's local
// application data folder unless standard error is a console.
#include <windows.h>

#include "platform/common/warnings_log.h"
#include "platform/win32/wide_text.h"

namespace taxameter {

namespace {

// The folder %LOCALAPPDATA%\taxameter; empty when the variable is unset.
std::wstring logFolder() {
    std::wstring value(MAX_PATH, L'\0');
    DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), static_cast<DWORD>(value.size()));
    if (length >= value.size()) {
        value.assign(length, L'\0');
        length = GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), static_cast<DWORD>(value.size()));
    }
    if (length == 0 || length >= value.size()) return {};
    value.resize(length);
    return value + (value.back() == L'\\' ? L"" : L"\\") + L"taxameter";
}

}  // namespace

WarningsLog::WarningsLog() {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error != nullptr && error != INVALID_HANDLE_VALUE && GetFileType(error) == FILE_TYPE_CHAR) return;
    const std::wstring folder = logFolder();
    if (folder.empty()) return;
    const std::wstring path = folder + L"\\warnings.log";
    path_ = utf8OfWide(path);
    DeleteFileW(path.c_str());
}

void WarningsLog::keep(std::string_view lines) {
    if (path_.empty() || lines.empty()) return;
    const std::wstring path = wideOfUtf8(path_);
    CreateDirectoryW(path.substr(0, path.find_last_of(L'\\')).c_str(), nullptr);
    // Never through a link (a reparse point), only into a file on disk.
    const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        DWORD written = 0;
        WriteFile(file, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
    }
    CloseHandle(file);
}

}  // namespace taxameter
