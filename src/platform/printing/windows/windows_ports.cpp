// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/printing/windows/windows_ports.h"

#include <windows.h>

#include <string>

#include "platform/win32/wide_text.h"

namespace taxameter {

// Parses the Windows printer setting and opens the spooler, file or device port it selects. It
// also turns Windows error codes into a printer trouble and a readable reason, which the file and
// device port reports together when a call fails. A separate helper finds the folder part of a
// path by its text alone, without asking the system.
WindowsPrinterSetting windowsPrinterSetting(const char* value) {
    const std::string_view text = value == nullptr ? std::string_view{} : std::string_view{value};
    if (text.empty()) return {};
    if (text.starts_with("printer:")) return {WindowsPrinterSetting::Kind::printer, std::string(text.substr(8))};
    if (text.starts_with("file:")) return {WindowsPrinterSetting::Kind::file, std::string(text.substr(5))};
    return {WindowsPrinterSetting::Kind::device, std::string(text)};
}

// Both separators count, and the last one decides: "C:\out\a.txt" gives "C:\out", while "C:\a.txt"
// gives "C:\".
std::string windowsFolderOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    if (slash == std::string::npos) {
        // "C:a.txt" is relative to the current folder of drive C, so it gives "C:"; a plain
        // "a.txt" gives ".".
        return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string(".");
    }
    // A drive's or the current drive's root keeps its separator.
    if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

// Codes without a case, such as a full disk, become writeFailed; their cause shows only in the
// text from systemErrorText.
PrinterTrouble troubleOfSystemError(unsigned long error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
            return PrinterTrouble::missing;
        case ERROR_ACCESS_DENIED:
            return PrinterTrouble::noPermission;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return PrinterTrouble::inUse;
        case ERROR_BUSY:
        case ERROR_NOT_READY:
            return PrinterTrouble::busy;
        case ERROR_WRITE_PROTECT:
            return PrinterTrouble::readOnly;
        default:
            return PrinterTrouble::writeFailed;
    }
}

// Common codes get fixed wording; the rest get the system's English message, or their number if
// there is none.
std::string systemErrorText(unsigned long error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return "No such file or directory";
        case ERROR_ACCESS_DENIED:
            return "Permission denied";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return "in use by another program";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "No space left on device";
        default:
            break;
    }
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
    // pointer, so it must be released with LocalFree. IGNORE_INSERTS is needed because no
    // arguments are given for placeholders in the message.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string utf8 = length > 0 ? utf8OfWide(std::wstring_view(text, length)) : std::string{};
    if (text != nullptr) LocalFree(text);
    // System messages usually end in a full stop and a line break, which would break up the line
    // the reason is put into.
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == ' ' || utf8.back() == '.')) {
        utf8.pop_back();
    }
    return utf8.empty() ? "Windows error " + std::to_string(error) : utf8;
}

std::unique_ptr<PrinterPort> openWindowsPrinterPort(const WindowsPrinterSetting& setting, PortWaits waits) {
    switch (setting.kind) {
        case WindowsPrinterSetting::Kind::defaultPrinter:
            return makeSpoolerPort({}, std::move(waits));
        case WindowsPrinterSetting::Kind::printer:
            return makeSpoolerPort(setting.target, std::move(waits));
        case WindowsPrinterSetting::Kind::file:
            return makeFilePort(setting.target, std::move(waits));
        case WindowsPrinterSetting::Kind::device:
            return makeDevicePort(setting.target, std::move(waits));
    }
    // Reached only if the kind holds none of the four values above.
    return makeSpoolerPort({}, std::move(waits));
}

}  // namespace taxameter
