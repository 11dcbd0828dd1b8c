// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/standard_streams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace taxameter {

namespace {

// Judges each standard handle by itself and reopens on the parent's console only a stream that
// leads nowhere, so redirecting one leaves the other free to reach the console.
bool usable(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void prepareStandardStreams() {
    const bool outUsable = usable(STD_OUTPUT_HANDLE);
    const bool errorUsable = usable(STD_ERROR_HANDLE);
    if ((!outUsable || !errorUsable) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!outUsable) std::freopen("CONOUT$", "w", stdout);
        if (!errorUsable) std::freopen("CONOUT$", "w", stderr);
        SetConsoleOutputCP(CP_UTF8);
    }
    // Comes after the reopening, because freopen with "w" would bring text mode back.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace taxameter
