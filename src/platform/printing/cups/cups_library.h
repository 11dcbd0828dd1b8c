// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// libcups, loaded only when a run prints through CUPS or the start checks a
// `cups:` queue (it builds and reads the IPP messages). Linked at start-up it
// would bring a dozen libraries (TLS, Kerberos, service discovery) into
// every run, whose start-up code and relocations cost memory in runs that
// never print. The header stays the source of the functions' types.
#include <cups/cups.h>

#include <memory>
#include <string>

#include "platform/printing/cups/cups_ports.h"

namespace taxameter {

inline constexpr const char* cupsLibraryFile = "libcups.so.2";

// The functions the CUPS port calls, taken from the loaded library. Either
// every pointer is set and `failure` is empty, or `failure` says why not.
struct CupsLibrary {
    std::string failure;
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::cupsUser) cupsUser = nullptr;
    decltype(&::httpAssembleURIf) httpAssembleURIf = nullptr;
    decltype(&::ippNew) ippNew = nullptr;
    decltype(&::ippNewRequest) ippNewRequest = nullptr;
    decltype(&::ippAddString) ippAddString = nullptr;
    decltype(&::ippAddInteger) ippAddInteger = nullptr;
    decltype(&::ippAddBoolean) ippAddBoolean = nullptr;
    decltype(&::ippFindAttribute) ippFindAttribute = nullptr;
    decltype(&::ippGetCount) ippGetCount = nullptr;
    decltype(&::ippGetString) ippGetString = nullptr;
    decltype(&::ippGetInteger) ippGetInteger = nullptr;
    decltype(&::ippGetStatusCode) ippGetStatusCode = nullptr;
    decltype(&::ippErrorString) ippErrorString = nullptr;
    decltype(&::ippDelete) ippDelete = nullptr;
    decltype(&::ippReadIO) ippReadIO = nullptr;
    decltype(&::ippWriteIO) ippWriteIO = nullptr;
    decltype(&::cupsParseOptions) cupsParseOptions = nullptr;
    decltype(&::cupsEncodeOptions2) cupsEncodeOptions2 = nullptr;
    decltype(&::cupsFreeOptions) cupsFreeOptions = nullptr;
    bool loaded() const { return failure.empty(); }
};

// Loads the library `file` (a name for dlopen) and takes every function
// from it; a library loaded so is never unloaded. A file that cannot be
// loaded or lacks a function gives the failure
// "FILE cannot be loaded (the loader's reason)".
CupsLibrary loadCupsLibrary(const char* file);

// libcups.so.2, loaded at the first call; every later call gives the same.
const CupsLibrary& cupsLibrary();

using CupsLibraryLoader = const CupsLibrary& (*)();

// makeCupsPort with the library from `load`, asked when the first job
// begins (tests give one that fails).
std::unique_ptr<PrinterPort> makeCupsPort(std::string queue, PortWaits waits, CupsLibraryLoader load);

}  // namespace taxameter
