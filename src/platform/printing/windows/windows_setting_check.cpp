// SPDX-License-Identifier: GPL-2.0-or-later
// Whether the Windows printer setting names something that is there, asked
// once at start so that a wrong setting can be mended before the meeting.
// The spooler, and a path on a server, can keep a caller waiting for
// minutes: the questions run on a worker, and what is not answered in time
// is not named.
#include <windows.h>
#include <winspool.h>

#include <memory>
#include <string>

#include "platform/common/echo.h"
#include "platform/common/messages.h"
#include "platform/win32/wide_text.h"
#include "platform/printing/port_wait.h"
#include "platform/printing/windows/port_worker.h"
#include "platform/printing/windows/windows_ports.h"

namespace taxameter {

namespace {

enum class Found { unknown, nothing, folder, something };

// A path's attributes: not found (the path or a folder on it), a folder,
// something else; any other failure (no access, no answer) says nothing.
Found attributesOf(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Found::folder : Found::something;
    }
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_BAD_NETPATH
               ? Found::nothing
               : Found::unknown;
}

// Windows' reserved device names, which name the device without a colon
// too ("LPT1" as "LPT1:").
bool reservedDeviceName(const std::wstring& name) {
    std::wstring upper = name;
    for (wchar_t& c : upper) c = static_cast<wchar_t>(c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c);
    if (upper == L"PRN" || upper == L"AUX" || upper == L"NUL" || upper == L"CON") return true;
    return upper.size() == 4 && (upper.starts_with(L"LPT") || upper.starts_with(L"COM")) && upper[3] >= L'1' &&
           upper[3] <= L'9';
}

// The device a bare value names: "\\.\COM1", "LPT1:" and "LPT1" name COM1
// and LPT1; a path with a folder in it, or a drive ("C:"), names none.
std::wstring deviceNamed(const std::wstring& value) {
    const std::wstring local = L"\\\\.\\";
    if (value.starts_with(local)) {
        const std::wstring name = value.substr(local.size());
        return name.find_first_of(L"\\/") == std::wstring::npos ? name : std::wstring{};
    }
    if (reservedDeviceName(value)) return value;
    if (value.find_first_of(L"\\/") != std::wstring::npos || value.size() < 3 || !value.ends_with(L":")) return {};
    return value.substr(0, value.size() - 1);
}

// Too long for Windows, which takes a longer path only with its "\\?\"
// prefix: a path of MAX_PATH characters or more, or a name in it longer
// than 255.
bool tooLongForWindows(const std::wstring& path) {
    if (path.starts_with(L"\\\\?\\")) return false;
    if (path.size() >= MAX_PATH) return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find_first_of(L"\\/", start);
        if ((end == std::wstring::npos ? path.size() : end) - start > 255) return true;
        if (end == std::wstring::npos) return false;
        start = end + 1;
    }
}

Found deviceOrPath(const std::wstring& value) {
    const std::wstring device = deviceNamed(value);
    if (device.empty()) return attributesOf(value);
    wchar_t target[1024];
    if (QueryDosDeviceW(device.c_str(), target, sizeof target / sizeof target[0]) != 0) return Found::something;
    return GetLastError() == ERROR_FILE_NOT_FOUND ? Found::nothing : Found::unknown;
}

bool spoolerKnows(const std::wstring& printer) {
    HANDLE handle = nullptr;
    std::wstring name = printer;
    if (OpenPrinterW(name.data(), &handle, nullptr)) {
        ClosePrinter(handle);
        return true;
    }
    return GetLastError() != ERROR_INVALID_PRINTER_NAME;
}

// What the worker finds out; shared, as a question left unanswered
// outlives the check.
struct Answers {
    Found target = Found::unknown;
    Found folder = Found::unknown;
    bool printerKnown = true;
};

}  // namespace

std::string windowsPrinterSettingProblem(const WindowsPrinterSetting& setting, PortWaits waits) {
    using Kind = WindowsPrinterSetting::Kind;
    if (setting.kind == Kind::defaultPrinter) return {};
    if (setting.kind != Kind::printer && tooLongForWindows(wideOfUtf8(setting.target))) {
        return translated("its name is too long for Windows");
    }
    const auto answers = std::make_shared<Answers>();
    const std::wstring target = wideOfUtf8(setting.target);
    const std::string folder = windowsFolderOf(setting.target);
    const std::wstring wideFolder = wideOfUtf8(folder);
    const Kind kind = setting.kind;
    PortWorker worker;
    PortWait wait(waits);
    wait.begin(waits.serverTimeOut);
    const bool answered = worker.run(
        [answers, kind, target, wideFolder] {
            if (kind == Kind::printer) {
                answers->printerKnown = spoolerKnows(target);
            } else if (kind == Kind::device) {
                answers->target = deviceOrPath(target);
            } else {
                answers->target = attributesOf(target);
                if (answers->target == Found::nothing) answers->folder = attributesOf(wideFolder);
            }
        },
        wait);
    if (!answered) return {};
    switch (kind) {
        case Kind::printer:
            return answers->printerKnown ? std::string{} : filled(translated("Windows has no printer %s"), {echoed(setting.target)});
        case Kind::device:
            if (answers->target == Found::nothing) return translated("does not exist");
            if (answers->target == Found::folder) return translated("is a folder, not a printer");
            return {};
        case Kind::file:
            if (answers->target == Found::folder) return translated("is a folder, not a file");
            if (answers->target == Found::nothing && answers->folder != Found::folder && answers->folder != Found::unknown) {
                return filled(translated("its folder %s does not exist"), {echoed(folder)});
            }
            return {};
        case Kind::defaultPrinter:
            break;
    }
    return {};
}

}  // namespace taxameter
