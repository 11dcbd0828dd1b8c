#pragma once
// The first parallel printer as the host reaches it.
// PROVISIONAL: the printer ports land with the printer service.
#include <cstdint>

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
    // Sends one byte; returns the status bits after it.
    virtual unsigned sendByte(std::uint8_t byte) = 0;
    // Ends the job, if one was begun (called at every end of the program).
    virtual void finish() = 0;
};

}  // namespace taxameter
