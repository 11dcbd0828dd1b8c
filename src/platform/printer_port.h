// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The first parallel printer as the host reaches it.
#include <cstdint>
#include <string>
#include <string_view>

namespace taxameter {

// Status bits a port reports after a byte.
namespace portStatus {
inline constexpr unsigned ok = 0;
inline constexpr unsigned outOfPaper = 1;
inline constexpr unsigned ioError = 2;
inline constexpr unsigned timeOut = 4;
}  // namespace portStatus

// Why a port failed, in the terms a user can act on. The ports set it where
// they fail; the error screen and standard error say it in plain words.
enum class PrinterTrouble {
    none,
    serverDown,      // the CUPS service does not answer or is not running
    noSuchQueue,     // the named queue does not exist
    noDefault,       // no queue named and no default destination set
    jobRefused,      // the server would not take the job or the document
    libraryMissing,  // libcups cannot be loaded
    // The CUPS server's HTTP refusals:
    loginNeeded,         // 401: it wants a login the meter cannot give
    forbidden,           // 403: its policy does not allow the request
    encryptionRequired,  // 426: it wants an encrypted connection
    serverError,         // 500: it failed itself
    serverRefused,       // another status, or an answer that is no IPP
    missing,         // the device or file (or its folder) does not exist
    noPermission,    // not allowed to write there
    busy,            // the device is busy or not ready (no printer on it)
    inUse,           // the file is in use by another program (locked)
    readOnly,        // a read-only file system
    notAPrinter,     // neither a device, a FIFO nor a regular file (a folder)
    writeFailed,     // writing or closing failed (a full disk, a device error)
    noByteTaken,     // the printer took no byte within the time-out
    outOfPaper,      // the device says so
    printerError,    // the device reports an error (off line)
    // The Windows spooler's:
    spoolerSilent,     // the spooler does not answer
    noSuchPrinter,     // Windows has no printer of the name
    noDefaultPrinter,  // none named and no default printer set
    spoolerRefused,    // the spooler would not take the job
};

class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // Sends one byte; returns the status bits after it. A port reaches its
    // printer (opens the device, begins the print job) at its first byte,
    // so a run that prints nothing touches no printer.
    virtual unsigned sendByte(std::uint8_t byte) = 0;
    // Ends the job, if one was begun (called when the report is complete,
    // while the window still shows the meeting, and at every end of the
    // program), so that the bytes already sent are printed. Returns the
    // status of ending it: a spooled job is only confirmed when it is
    // finished.
    // Calling it again, or with no job, does nothing and returns ok.
    virtual unsigned finish() = 0;
    // After a status other than ok: the printer and the reason, in code
    // page 437, for the line before the error report, such as
    // "printer file:/nonexistent/x.prn: No such file or directory".
    virtual std::string failure() const = 0;
    // After a status other than ok: why, for the plain-words line.
    virtual PrinterTrouble trouble() const { return PrinterTrouble::none; }
    // The time of day (HH:MM:SS) at which the meeting began, given before
    // the report. A spooled job is titled with it and its date; a port
    // without jobs has no use for it.
    virtual void setMeetingStart(std::string_view timeOfDay) { (void)timeOfDay; }
};

}  // namespace taxameter
