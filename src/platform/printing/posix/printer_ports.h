// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The printer ports of the Linux host, chosen by the printer setting:
//
//   unset or empty   the default CUPS destination, one job per run, as
//                    text/plain in UTF-8 (code page 437 converted)
//   cups:NAME        the CUPS queue NAME, the same way
//   file:PATH        raw bytes appended to PATH (created if missing, never
//                    through a symbolic link)
//   anything else    a path: a character device (such as /dev/usb/lp0) or
//                    a FIFO gets the raw bytes, with the printer status the
//                    kernel reports for it; an existing regular file is
//                    appended to; nothing is ever created there
//
// No port runs a shell or another program to print, and none waits without
// bound: every wait ends at its time-out or when the host asks to quit.
#include <chrono>
#include <memory>
#include <string>

#include "platform/printer_port.h"
#include "platform/printing/port_wait.h"

namespace taxameter {

struct PrinterSetting {
    enum class Kind { cupsDefault, cupsQueue, file, device };
    Kind kind = Kind::cupsDefault;
    std::string target;  // queue name or path
};

// `value` is the setting's value, or null when it is unset.
PrinterSetting parsePrinterSetting(const char* value);

std::unique_ptr<PrinterPort> openPrinterPort(const PrinterSetting& setting, PortWaits waits = {});

// The ports behind the settings (the CUPS port: cups/cups_ports.h). None
// of them touches the printer before its first byte.

// A file that cannot be opened or written is an I/O error; a FIFO without
// a reader is a time-out at once.
std::unique_ptr<PrinterPort> makeFilePort(std::string path, PortWaits waits = {});

// A path that does not exist, or names neither a character device, a FIFO
// nor a regular file, is an I/O error; a device that is not ready (a FIFO
// without a reader) a time-out at once.
std::unique_ptr<PrinterPort> makeDevicePort(std::string path, PortWaits waits = {});

// The trouble behind a failed open, write or close of a device or file:
//   ENOENT, ENOTDIR -> missing;  EACCES, EPERM -> noPermission;
//   EBUSY, ENXIO, ENODEV, EAGAIN -> busy;  EROFS -> readOnly;
//   EISDIR -> notAPrinter;  anything else -> writeFailed.
PrinterTrouble troubleOfErrno(int error);

// What is wrong with a printer setting before anything is printed: a
// `cups:` queue the server does not know (asked with `serverTimeOut`; a
// server that does not answer is not named here, for it may be up by the
// end of the meeting), a device path that does not exist, a `file:` that
// is a folder or in a folder that does not exist. Empty when nothing is
// known to be wrong; otherwise the reason in the user's language, for
// "taxameter: SETTING: REASON; ...".
std::string printerSettingProblem(const PrinterSetting& setting,
                                  std::chrono::milliseconds serverTimeOut = std::chrono::milliseconds{2000});

// The port status bits for a parallel-port status byte as LPGETSTATUS gives
// it: paper out (active high) and error (active low); busy, select and
// acknowledge are not printer failures.
unsigned portStatusFromLpStatus(int lpStatus);

}  // namespace taxameter
