// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The printer ports of the host, chosen by TAXAMETER_PRINTER:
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
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/printer_port.h"

namespace taxameter {

struct PrinterSetting {
    enum class Kind { cupsDefault, cupsQueue, file, device };
    Kind kind = Kind::cupsDefault;
    std::string target;  // queue name or path
};

// `value` is the variable's value, or null when it is unset.
PrinterSetting parsePrinterSetting(const char* value);

// How long a port waits for its printer, and how it learns that the
// program is asked to end meanwhile (closed window, SIGINT, SIGTERM,
// SIGHUP). A wait given up for that reason reports a time-out; the caller,
// seeing the request, ends the program normally.
struct PortWaits {
    // A byte the printer (device, file or print server) does not take.
    std::chrono::milliseconds byteTimeOut{5000};
    // A print server's answer to each request of a job.
    std::chrono::milliseconds serverTimeOut{5000};
    // The lock on a file or device that another program holds.
    std::chrono::milliseconds lockTimeOut{30000};
    // Asked at least every tenth of a second while a port waits; empty:
    // never.
    std::function<bool()> quitRequested;
};

std::unique_ptr<PrinterPort> openPrinterPort(const PrinterSetting& setting, PortWaits waits = {});
std::unique_ptr<PrinterPort> openConfiguredPrinterPort(PortWaits waits = {});

// The ports behind the settings. None of them touches the printer before
// its first byte.

// `queue` empty: the default destination. No server, no destination, or a
// server that does not answer in time is a time-out; a job the server
// refuses, or a failing write, an I/O error. The job carries the
// destination's saved options (lpoptions), as lp's jobs do.
std::unique_ptr<PrinterPort> makeCupsPort(std::string queue, PortWaits waits = {});

// The title of the CUPS job of a meeting that began at `startTime`
// (HH:MM:SS, local time) and is printed at `now`:
//   "09:00:01" on 22.12.2026 at 10:00      -> "Sitzungstaxameter 22.12.2026 09:00:01"
//   "23:50:00" on 01.01.2027 at 00:10      -> "Sitzungstaxameter 31.12.2026 23:50:00"
//   ""                                     -> "Sitzungstaxameter"
std::string cupsJobTitle(std::string_view startTime, std::time_t now);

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

// The `cups:` part of printerSettingProblem (cups_queue_check.cpp).
std::string cupsQueueProblem(const std::string& queue, std::chrono::milliseconds serverTimeOut);

// The port status bits for a parallel-port status byte as LPGETSTATUS gives
// it: paper out (active high) and error (active low); busy, select and
// acknowledge are not printer failures.
unsigned portStatusFromLpStatus(int lpStatus);

}  // namespace taxameter
