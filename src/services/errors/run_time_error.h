// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Numbered run-time errors.
//
// A service that fails calls raiseError(number), which throws RaisedError.
// Nothing catches it on the way: the exception unwinds every object up to
// the program's top level (runMeeting), which writes the report and ends.
// Arithmetic faults are different: the checked operations of the format
// service (services/format/checked_arithmetic.h) only record them in
// RunTimeError::pendingNumber, and checkPendingError raises them at the end
// of the statement.
#include <cstdint>


namespace taxameter {

struct RunTimeError {
    std::uint8_t number = 0;
    // Where the failing service was called or the failing statement ended.
    // The meter sets it from its latest call (meter/site.h) before the
    // report; 0 means "no place known" and leaves it out of the report.
    std::uint32_t location = 0;
    std::uint8_t pendingNumber = 0;
};

// The error numbers that the services and the arithmetic raise.
namespace errorNumber {
inline constexpr std::uint8_t illegalCall = 5;
inline constexpr std::uint8_t overflow = 6;
inline constexpr std::uint8_t outOfMemory = 7;
inline constexpr std::uint8_t divisionByZero = 11;
inline constexpr std::uint8_t outOfStringSpace = 14;
inline constexpr std::uint8_t stringTooLong = 15;
inline constexpr std::uint8_t printerTimeOut = 24;
inline constexpr std::uint8_t printerOutOfPaper = 27;
inline constexpr std::uint8_t printerIoError = 57;
// Not raised by a service: an exception nobody planned for (a host or
// library failure), reported as an error rather than left to end the
// process unrestored.
inline constexpr std::uint8_t internalError = 51;
}  // namespace errorNumber

// Thrown by raiseError. Carries only the number; the location is read from
// RunTimeError when the report is written.
struct RaisedError {
    std::uint8_t number;
};

// Thrown by every normal end that happens inside a service: the break key,
// a closed window, SIGINT/SIGTERM/SIGHUP. Caught by runMeeting, which ends the
// program as endProgram does.
struct NormalEnd {};

[[noreturn]] void raiseError(std::uint8_t number);

// Raises the recorded arithmetic error, if any, and clears it.
void checkPendingError(RunTimeError& errors);

}  // namespace taxameter
