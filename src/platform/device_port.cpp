// The printer as a device file such as /dev/usb/lp0 or /dev/lp0: raw bytes,
// and after each byte the printer status, where the kernel reports one.
//
// The device is written without blocking, so a printer that stops taking
// bytes (switched off, offline, jammed) is a time-out after a few seconds
// instead of a program that hangs.
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/port_descriptor.h"
#include "platform/printer_ports.h"

namespace taxameter {

unsigned portStatusFromLpStatus(int lpStatus) {
    unsigned status = portStatus::ok;
    if ((lpStatus & LP_POUTPA) != 0) status |= portStatus::outOfPaper;
    if ((lpStatus & LP_PERRORP) == 0) status |= portStatus::ioError;
    return status;
}

namespace {

using Clock = std::chrono::steady_clock;

class DevicePort final : public PrinterPort {
public:
    DevicePort(std::string path, std::chrono::milliseconds timeOut) : path_(std::move(path)), timeOut_(timeOut) {}
    ~DevicePort() override { finish(); }
    DevicePort(const DevicePort&) = delete;
    DevicePort& operator=(const DevicePort&) = delete;

    unsigned sendByte(std::uint8_t byte) override {
        if (fd_ < 0 && !open()) return openFailure_;
        return write(byte) | printerStatus();
    }

    unsigned finish() override { return closePortDescriptor(fd_); }

private:
    // A device that is there but not ready (no reader on a FIFO, a port
    // without a printer) is a time-out; one that cannot be opened at all
    // is an I/O error.
    bool open() {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ >= 0) return true;
        const bool notReady = errno == ENXIO || errno == ENODEV || errno == EBUSY || errno == EAGAIN;
        openFailure_ = notReady ? portStatus::timeOut : portStatus::ioError;
        return false;
    }

    unsigned write(std::uint8_t byte) {
        const Clock::time_point deadline = Clock::now() + timeOut_;
        for (;;) {
            const ssize_t written = ::write(fd_, &byte, 1);
            if (written == 1) return portStatus::ok;
            if (written < 0 && errno == EINTR) continue;
            if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return portStatus::ioError;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return portStatus::timeOut;
            pollfd ready{fd_, POLLOUT, 0};
            ::poll(&ready, 1, static_cast<int>(left.count()));
        }
    }

    // Pipes, terminals and plain files have no printer status; the first
    // refusal stops the asking.
    unsigned printerStatus() {
        if (!statusReported_) return portStatus::ok;
        int lpStatus = 0;
        if (::ioctl(fd_, LPGETSTATUS, &lpStatus) == 0) return portStatusFromLpStatus(lpStatus);
        if (errno != EINTR) statusReported_ = false;
        return portStatus::ok;
    }

    std::string path_;
    std::chrono::milliseconds timeOut_;
    int fd_ = -1;
    unsigned openFailure_ = portStatus::ioError;
    bool statusReported_ = true;
};

}  // namespace

std::unique_ptr<PrinterPort> makeDevicePort(std::string path, std::chrono::milliseconds timeOut) {
    return std::make_unique<DevicePort>(std::move(path), timeOut);
}

}  // namespace taxameter
