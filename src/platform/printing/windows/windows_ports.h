// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The printer ports of the Windows host, chosen by TAXAMETER_PRINTER:
//
//   unset or empty   the default Windows printer, one RAW job per run of
//                    the report's code page 437 bytes
//   printer:NAME     the Windows printer NAME, the same way
//   file:PATH        raw bytes appended to PATH (created if missing)
//   anything else    a path: a device (LPT1:, \\.\COM1) gets the raw bytes;
//                    an existing regular file is appended to; nothing is
//                    ever created there
//
// Every call that can block runs on the port's worker thread, bounded by
// the waits of PortWaits (port_worker.h).
#include <memory>
#include <string>
#include <string_view>

#include "platform/printer_port.h"
#include "platform/printing/port_wait.h"

namespace taxameter {

struct WindowsPrinterSetting {
    enum class Kind { defaultPrinter, printer, file, device };
    Kind kind = Kind::defaultPrinter;
    std::string target;  // printer name or path, UTF-8
};

// `value` is the variable's value in UTF-8, or null when it is unset.
WindowsPrinterSetting windowsPrinterSetting(const char* value);

// What is wrong with a printer setting before anything is printed, as the
// Linux host tells it (printerSettingProblem): a printer the spooler does
// not know, a device or path that does not exist or is a folder, a `file:`
// that is a folder or in a folder that does not exist. The checks run on a
// worker, bounded by `waits.serverTimeOut` and `waits.quitRequested`; a
// spooler (or a network path) that does not answer in time is not named,
// for it may answer by the end of the meeting. Empty when nothing is known
// to be wrong.
std::string windowsPrinterSettingProblem(const WindowsPrinterSetting& setting, PortWaits waits);

// The folder a `file:` path is created in: "C:\a\b.prn" -> "C:\a",
// "C:\b.prn" -> "C:\", "\\srv\share\b.prn" -> "\\srv\share",
// "/tmp/b.prn" -> "/tmp", "b.prn" -> ".", "C:b.prn" -> "C:".
std::string windowsFolderOf(const std::string& path);

// The port for the setting.
std::unique_ptr<PrinterPort> openWindowsPrinterPort(const WindowsPrinterSetting& setting, PortWaits waits = {});

// `printer` empty: the default printer. No printer of that name, or none
// by default, or a spooler that does not answer in time is a time-out; a
// job the spooler refuses, or a failing write, an I/O error.
std::unique_ptr<PrinterPort> makeSpoolerPort(std::string printer, PortWaits waits = {});

// A file opened to append to, created if missing; a device (LPT1:,
// \\.\COM1) or an existing file written as it is, nothing created. One
// that cannot be opened or written is an I/O error; one that does not
// open, or take a byte, within its wait a time-out.
std::unique_ptr<PrinterPort> makeFilePort(std::string path, PortWaits waits = {});
std::unique_ptr<PrinterPort> makeDevicePort(std::string path, PortWaits waits = {});

// What Windows says of an error, as the Linux host words the common ones
// ("No such file or directory", "Permission denied").
std::string systemErrorText(unsigned long error);

// Why, for the plain-words line, as the Linux host tells it from errno.
PrinterTrouble troubleOfSystemError(unsigned long error);

}  // namespace taxameter
