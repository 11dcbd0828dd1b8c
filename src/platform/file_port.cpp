// The printer as a file: raw bytes appended, so that several runs collect
// their reports one after the other.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/port_descriptor.h"
#include "platform/printer_ports.h"

namespace taxameter {

namespace {

class FilePort final : public PrinterPort {
public:
    explicit FilePort(std::string path) : path_(std::move(path)) {}
    ~FilePort() override { finish(); }
    FilePort(const FilePort&) = delete;
    FilePort& operator=(const FilePort&) = delete;

    unsigned sendByte(std::uint8_t byte) override {
        // Opened with the first byte, so a job that sends nothing creates no file. O_APPEND puts
        // each write at the end of the file. A failed open leaves fd_ negative, and the next byte
        // tries again.
        if (fd_ < 0) fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (fd_ < 0) return portStatus::ioError;
        // A signal that interrupts the write has written nothing, so the same byte goes again;
        // other results end as an I/O error.
        for (;;) {
            const ssize_t written = ::write(fd_, &byte, 1);
            if (written == 1) return portStatus::ok;
            if (written < 0 && errno == EINTR) continue;
            return portStatus::ioError;
        }
    }

    unsigned finish() override { return closePortDescriptor(fd_); }

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace

std::unique_ptr<PrinterPort> makeFilePort(std::string path) { return std::make_unique<FilePort>(std::move(path)); }

}  // namespace taxameter
