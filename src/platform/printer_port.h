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

class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // Sends one byte; returns the status bits after it. A port reaches its
    // printer (opens the device, begins the print job) at its first byte,
    // so a run that prints nothing touches no printer.
    virtual unsigned sendByte(std::uint8_t byte) = 0;
    // Ends the job, if one was begun (called at every end of the program),
    // so that the bytes already sent are printed. Returns the status of
    // ending it: a spooled job is only confirmed when it is finished.
    // Calling it again, or with no job, does nothing and returns ok.
    virtual unsigned finish() = 0;
    // After a status other than ok: the printer and the reason, in code
    // page 437, for the line before the error report, such as
    // "printer file:/nonexistent/x.prn: No such file or directory".
    virtual std::string failure() const = 0;
    // The time of day (HH:MM:SS) at which the meeting began, given before
    // the report. A spooled job is titled with it and its date; a port
    // without jobs has no use for it.
    virtual void setMeetingStart(std::string_view timeOfDay) { (void)timeOfDay; }
};

}  // namespace taxameter
