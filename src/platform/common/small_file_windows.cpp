// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a small file on Windows: only what the file system calls a file
// on disk is read; a folder, a device (LPT1, a pipe) or a file that another
// program holds locked is refused.
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/common/messages.h"
#include "platform/common/small_file.h"
#include "platform/win32/wide_text.h"

namespace taxameter {

namespace {

// Turns a Windows error code into an outcome: a missing file or folder gives the default
// SmallFile, which is Outcome::missing and has no refusal text.
SmallFile unreadable(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return {};
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return refusedFile(translated("is in use by another program"));
        case ERROR_ACCESS_DENIED:
            // Borrows the C library's wording for EACCES, so this common case reads as words and
            // not as a number.
            return refusedFile(filled(translated("cannot be read (%s)"), {std::strerror(EACCES)}));
        default:
            return refusedFile(filled(translated("cannot be read (%s)"), {"Windows error " + std::to_string(error)}));
    }
}

}  // namespace

SmallFile readSmallFile(const std::string& path, std::size_t bound) {
    const std::wstring wide = wideOfUtf8(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return unreadable(GetLastError());
    // Has to come before the open: CreateFileW without backup semantics fails on a folder with
    // access denied, which would hide the real reason.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return refusedFile(translated("is a folder, not a file"));
    // Sharing everything lets the open succeed beside a program that is writing the file, provided
    // that program shares reading.
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return unreadable(GetLastError());
    SmallFile file;
    LARGE_INTEGER size{};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        file = refusedFile(translated("is a device, not a file"));
    } else if (!GetFileSizeEx(handle, &size)) {
        file = unreadable(GetLastError());
    } else if (static_cast<unsigned long long>(size.QuadPart) > bound) {
        file = refusedFile(tooLargeRefusal(bound));
    } else {
        // The spare byte shows growth since the size check: with a bound of 65536, a 65537th byte
        // makes smallFileOf refuse.
        std::string bytes(bound + 1, '\0');
        std::size_t got = 0;
        DWORD error = 0;
        while (got < bytes.size()) {
            DWORD n = 0;
            if (!ReadFile(handle, bytes.data() + got, static_cast<DWORD>(bytes.size() - got), &n, nullptr)) {
                error = GetLastError();
                break;
            }
            // A successful read of no bytes is the end of the file.
            if (n == 0) break;
            got += n;
        }
        if (error != 0) {
            file = unreadable(error);
        } else {
            // Cuts the unused zeros off; left in, they would make each file count as too large.
            bytes.resize(got);
            file = smallFileOf(std::move(bytes), bound);
        }
    }
    CloseHandle(handle);
    return file;
}

}  // namespace taxameter
