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
//
// From the first byte to the last the port holds an exclusive lock
// (flock) on what it writes to, so that two meters printing to one file
// or printer at the same moment give two whole reports one after the
// other rather than one of interleaved bytes. A meter that finds the lock
// taken says so after a second and waits for it up to half a minute; on a
// file system without locks it says so and writes without one.
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/common/echo.h"
#include "platform/common/messages.h"
#include "platform/printing/port_wait.h"
#include "platform/printing/posix/printer_ports.h"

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

constexpr std::chrono::seconds lockNoticeAfter{1};

class DescriptorPort final : public PrinterPort {
public:
    DescriptorPort(std::string path, OpenAs openAs, PortWaits waits)
        : path_(std::move(path)),
          name_(openAs == OpenAs::file ? "file:" + echoed(path_) : echoed(path_)),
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

    int openPath(int flags) {
        int fd = -1;
        do {
            fd = ::open(path_.c_str(), flags, 0666);
        } while (fd < 0 && errno == EINTR);
        return fd;
    }

    bool open() {
        const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (openAs_ == OpenAs::file ? O_APPEND : 0);
        fd_ = openPath(flags);
        // A file: that is not there is created, never through a symbolic
        // link: one that points nowhere would make the meter create a file
        // wherever it points.
        while (fd_ < 0 && errno == ENOENT && openAs_ == OpenAs::file) {
            fd_ = openPath(flags | O_CREAT | O_EXCL | O_NOFOLLOW);
            if (fd_ >= 0 || errno != EEXIST) break;
            struct stat link {};
            if (::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
                return fail(portStatus::ioError, "a symbolic link to nothing; no file is created through it",
                            PrinterTrouble::missing);
            }
            // Created by someone else meanwhile: append to it.
            fd_ = openPath(flags);
        }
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
        regularFile_ = S_ISREG(info.st_mode);
        if (openAs_ == OpenAs::existingPath && S_ISREG(info.st_mode)) {
            // Opened without O_APPEND, so that nothing is created; nothing
            // has been written yet, so appending from here loses nothing.
            if (::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_APPEND) != 0) {
                return closeAndFail(std::strerror(errno), troubleOfErrno(errno));
            }
        } else if (openAs_ == OpenAs::existingPath && !S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) {
            return closeAndFail("neither a printer device, a FIFO nor a regular file", PrinterTrouble::notAPrinter);
        }
        return lock();
    }

    // The exclusive lock, waited for in slices like a byte; the wait is
    // named on standard error once it has lasted a second.
    bool lock() {
        wait_.begin(waits_.lockTimeOut);
        const auto noticeAt = PortWait::Clock::now() + lockNoticeAfter;
        bool noticed = false;
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
            if (errno != EWOULDBLOCK && errno != EINTR) {
                // Any other refusal is a file system without locks (ENOLCK,
                // EOPNOTSUPP, EINVAL, ENOSYS; EIO from a network file
                // system's lock service): nothing to wait for. The lock only
                // keeps two reports apart, so the report is written without
                // it; a true I/O error shows in the writes.
                const std::string line = filled(
                    translated("taxameter: printer %s cannot be locked (%s); the report is written without the lock\n"),
                    {name_, std::strerror(errno)});
                std::fputs(line.c_str(), stderr);
                std::fflush(stderr);
                return true;
            }
            if (!noticed && PortWait::Clock::now() >= noticeAt) {
                noticed = true;
                const std::string line = "taxameter: printer " + name_ +
                                         " is in use by another program; waiting for it (at most " +
                                         durationText(wait_.limit()) + ")\n";
                std::fputs(line.c_str(), stderr);
                std::fflush(stderr);
            }
            if (!wait_.goOn()) {
                ::close(fd_);
                fd_ = -1;
                return fail(portStatus::timeOut, "still in use by another program after " + durationText(wait_.limit()),
                            regularFile_ ? PrinterTrouble::inUse : PrinterTrouble::busy);
            }
            ::poll(nullptr, 0, wait_.sliceMilliseconds());
        }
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
    bool regularFile_ = false;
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
