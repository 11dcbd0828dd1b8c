// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/printing/posix/printer_ports.h"

#include <sys/stat.h>

#include <cerrno>
#include <algorithm>
#include <string_view>

#include "platform/common/echo.h"
#include "platform/common/messages.h"
#include "platform/printing/cups/cups_ports.h"

namespace taxameter {

// Splits a printer setting into a kind and a target, opens the port for that kind, and can tell
// beforehand what is wrong with the setting. The check opens and creates nothing: it looks paths
// up with stat and leaves a queue to the CUPS check. Error numbers of failed device and file calls
// are turned into printer troubles apart from both.
PrinterSetting parsePrinterSetting(const char* value) {
    const std::string_view text = value == nullptr ? std::string_view{} : std::string_view{value};
    if (text.empty()) return {};
    if (text.starts_with("cups:")) return {PrinterSetting::Kind::cupsQueue, std::string(text.substr(5))};
    if (text.starts_with("file:")) return {PrinterSetting::Kind::file, std::string(text.substr(5))};
    return {PrinterSetting::Kind::device, std::string(text)};
}

// Every case returns, so the waits are moved from only once. The caller owns the port.
std::unique_ptr<PrinterPort> openPrinterPort(const PrinterSetting& setting, PortWaits waits) {
    switch (setting.kind) {
        case PrinterSetting::Kind::cupsDefault:
            return makeCupsPort({}, std::move(waits));
        case PrinterSetting::Kind::cupsQueue:
            return makeCupsPort(setting.target, std::move(waits));
        case PrinterSetting::Kind::file:
            return makeFilePort(setting.target, std::move(waits));
        case PrinterSetting::Kind::device:
            return makeDevicePort(setting.target, std::move(waits));
    }
    // Reached only if the kind holds none of the four values above.
    return makeCupsPort({}, std::move(waits));
}

PrinterTrouble troubleOfErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return PrinterTrouble::missing;
        case EACCES:
        case EPERM:
            return PrinterTrouble::noPermission;
        case EBUSY:
        // A non-blocking open for writing of a FIFO without a reader fails with ENXIO, which thus
        // counts as busy, not missing.
        case ENXIO:
        case ENODEV:
        case EAGAIN:
            return PrinterTrouble::busy;
        case EROFS:
            return PrinterTrouble::readOnly;
        case EISDIR:
            return PrinterTrouble::notAPrinter;
        default:
            return PrinterTrouble::writeFailed;
    }
}

std::string printerSettingProblem(const PrinterSetting& setting, std::chrono::milliseconds serverTimeOut) {
    struct stat info {};
    switch (setting.kind) {
        case PrinterSetting::Kind::cupsDefault:
            return {};
        case PrinterSetting::Kind::cupsQueue:
            return cupsQueueProblem(setting.target, serverTimeOut);
        case PrinterSetting::Kind::file: {
            if (::stat(setting.target.c_str(), &info) == 0) {
                return S_ISDIR(info.st_mode) ? translated("is a folder, not a file") : std::string{};
            }
            // Read before the next stat can overwrite errno. Without this test, an overlong file
            // name in an existing folder would pass as fine.
            if (errno == ENAMETOOLONG) return translated("its name is too long for the system");
            const auto slash = setting.target.rfind('/');
            // "/tmp/a.txt" gives "/tmp" and "a.txt" gives "."; "/a.txt" has its slash at 0, so the
            // minimum of one character keeps "/".
            const std::string folder = slash == std::string::npos ? "." : setting.target.substr(0, std::max<std::size_t>(slash, 1));
            if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return filled(translated("its folder %s does not exist"), {echoed(folder)});
            return {};
        }
        case PrinterSetting::Kind::device:
            if (::stat(setting.target.c_str(), &info) != 0) {
                if (errno == ENAMETOOLONG) return translated("its name is too long for the system");
                return translated("does not exist");
            }
            // A regular file passes, since a bare path may name one to append to.
            if (S_ISDIR(info.st_mode)) return translated("is a folder, not a printer");
            return {};
    }
    return {};
}

}  // namespace taxameter
