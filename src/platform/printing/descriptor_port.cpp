// SPDX-License-Identifier: GPL-2.0-or-later
// The printer as a file descriptor: a file (file:PATH) or a path given
// bare, which is a printer device such as /dev/usb/lp0 or /dev/lp0, a FIFO,
// or an existing regular file.
//
// Nothing here waits without bound. The path is opened without blocking, so
// a FIFO that nobody reads is a time-out at once rather than an open() that
// never returns; bytes are written without blocking, so a printer that
// stops taking them (switched off, offline, jammed, a reader that stopped
// reading) is a time-out after the byte time-out. A device also reports its
// printer status after each byte, where the kernel has one.
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/printing/port_wait.h"
#include "platform/printing/printer_ports.h"

namespace taxameter {

unsigned portStatusFromLpStatus(int lpStatus) {
    unsigned status = portStatus::ok;
    if ((lpStatus & LP_POUTPA) != 0) status |= portStatus::outOfPaper;
    if ((lpStatus & LP_PERRORP) == 0) status |= portStatus::ioError;
    return status;
}

namespace {

// file: creates and appends. A bare path opens only what is there: a
// device or a FIFO is written as it is; a regular file is appended to, so
// an earlier report (or anything else in it) is never overwritten.
enum class OpenAs { file, existingPath };

class DescriptorPort final : public PrinterPort {
public:
    DescriptorPort(std::string path, OpenAs openAs, PortWaits waits)
        : path_(std::move(path)),
          name_(openAs == OpenAs::file ? "file:" + path_ : path_),
          openAs_(openAs),
          waits_(std::move(waits)),
          wait_(waits_) {}
    ~DescriptorPort() override { finish(); }
    DescriptorPort(const DescriptorPort&) = delete;
    DescriptorPort& operator=(const DescriptorPort&) = delete;

    unsigned sendByte(std::uint8_t byte) override {
        if (fd_ < 0 && !open()) return openFailure_;
        const unsigned written = write(byte);
        return written != portStatus::ok ? written : printerStatus();
    }

    // A failing close (the last bytes did not reach the file) is an I/O
    // error.
    unsigned finish() override {
        if (fd_ < 0) return portStatus::ok;
        const int closed = ::close(fd_);
        fd_ = -1;
        if (closed == 0 || errno == EINTR) return portStatus::ok;
        trouble_ = troubleOfErrno(errno);
        failure_ = portFailure(name_, std::strerror(errno));
        return portStatus::ioError;
    }

    std::string failure() const override { return failure_; }
    PrinterTrouble trouble() const override { return trouble_; }

private:
    bool fail(unsigned status, std::string_view reason, PrinterTrouble trouble) {
        trouble_ = trouble;
        openFailure_ = status;
        failure_ = portFailure(name_, reason);
        return false;
    }

    bool open() {
        int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        if (openAs_ == OpenAs::file) flags |= O_CREAT | O_APPEND;
        do {
            fd_ = ::open(path_.c_str(), flags, 0666);
        } while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) {
            // There but not ready: no reader on a FIFO, a port without a
            // printer.
            const bool notReady = errno == ENXIO || errno == ENODEV || errno == EBUSY || errno == EAGAIN;
            const int error = errno;
            return fail(notReady ? portStatus::timeOut : portStatus::ioError, std::strerror(error), troubleOfErrno(error));
        }
        struct stat info {};
        if (::fstat(fd_, &info) != 0) return closeAndFail(std::strerror(errno), troubleOfErrno(errno));
        askStatus_ = S_ISCHR(info.st_mode);
        if (openAs_ == OpenAs::existingPath && S_ISREG(info.st_mode)) {
            // Opened without O_APPEND, so that nothing is created; nothing
            // has been written yet, so appending from here loses nothing.
            if (::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_APPEND) != 0) {
                return closeAndFail(std::strerror(errno), troubleOfErrno(errno));
            }
        } else if (openAs_ == OpenAs::existingPath && !S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) {
            return closeAndFail("neither a printer device, a FIFO nor a regular file", PrinterTrouble::notAPrinter);
        }
        return true;
    }

    bool closeAndFail(std::string_view reason, PrinterTrouble trouble) {
        ::close(fd_);
        fd_ = -1;
        return fail(portStatus::ioError, reason, trouble);
    }

    unsigned write(std::uint8_t byte) {
        wait_.begin(waits_.byteTimeOut);
        for (;;) {
            const ssize_t written = ::write(fd_, &byte, 1);
            if (written == 1) return portStatus::ok;
            const bool waitable = written == 0 || errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
            if (!waitable) {
                trouble_ = troubleOfErrno(errno);
                failure_ = portFailure(name_, std::strerror(errno));
                return portStatus::ioError;
            }
            if (!wait_.goOn()) {
                trouble_ = PrinterTrouble::noByteTaken;
                failure_ = portFailure(name_, "took no byte for " + durationText(wait_.limit()));
                return portStatus::timeOut;
            }
            // A signal ends the poll early (EINTR); the next goOn() sees
            // the quit request it brought.
            if (errno != EINTR) {
                pollfd ready{fd_, POLLOUT, 0};
                ::poll(&ready, 1, wait_.sliceMilliseconds());
            }
        }
    }

    // Pipes and plain files have no printer status, nor have many
    // character devices; the first refusal stops the asking.
    unsigned printerStatus() {
        if (!askStatus_) return portStatus::ok;
        int lpStatus = 0;
        if (::ioctl(fd_, LPGETSTATUS, &lpStatus) != 0) {
            if (errno != EINTR) askStatus_ = false;
            return portStatus::ok;
        }
        const unsigned status = portStatusFromLpStatus(lpStatus);
        if ((status & portStatus::outOfPaper) != 0) {
            trouble_ = PrinterTrouble::outOfPaper;
            failure_ = portFailure(name_, "out of paper");
        } else if (status != portStatus::ok) {
            trouble_ = PrinterTrouble::printerError;
            failure_ = portFailure(name_, "the printer reports an error");
        }
        return status;
    }

    std::string path_;
    std::string name_;
    OpenAs openAs_;
    PortWaits waits_;
    PortWait wait_;
    int fd_ = -1;
    unsigned openFailure_ = portStatus::ioError;
    bool askStatus_ = false;
    std::string failure_;
    PrinterTrouble trouble_ = PrinterTrouble::none;
};

}  // namespace

std::unique_ptr<PrinterPort> makeFilePort(std::string path, PortWaits waits) {
    return std::make_unique<DescriptorPort>(std::move(path), OpenAs::file, std::move(waits));
}

std::unique_ptr<PrinterPort> makeDevicePort(std::string path, PortWaits waits) {
    return std::make_unique<DescriptorPort>(std::move(path), OpenAs::existingPath, std::move(waits));
}

}  // namespace taxameter
