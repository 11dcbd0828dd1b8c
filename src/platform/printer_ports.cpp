// PROVISIONAL: the real ports land with the printer service.
#include "platform/printer_ports.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace taxameter {

namespace {
class FilePort final : public PrinterPort {
public:
    explicit FilePort(std::string path) : path_(std::move(path)) {}
    unsigned sendByte(std::uint8_t byte) override {
        // Opened at the first byte, for appending: earlier contents stay, and a byte sent after
        // finish() opens the file again.
        if (file_ == nullptr) file_ = std::fopen(path_.c_str(), "ab");
        // Flushed after each byte, so a write error shows in the status of the byte that caused
        // it.
        if (file_ == nullptr || std::fputc(byte, file_) == EOF || std::fflush(file_) != 0) {
            return portStatus::ioError;
        }
        return portStatus::ok;
    }
    void finish() override {
        if (file_ != nullptr) std::fclose(file_);
        // Lets the destructor call finish() again without closing the file twice.
        file_ = nullptr;
    }
    ~FilePort() override { finish(); }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

class OfflinePort final : public PrinterPort {
public:
    unsigned sendByte(std::uint8_t) override { return portStatus::timeOut; }
    void finish() override {}
};
}  // namespace

std::unique_ptr<PrinterPort> openConfiguredPrinterPort() {
    const char* setting = std::getenv("TAXAMETER_PRINTER");
    // Matches only at the start: "file:out.prn" gives the path "out.prn". An unset variable or
    // another value gives the port that times out on every byte.
    if (setting != nullptr && std::string(setting).rfind("file:", 0) == 0) {
        return std::make_unique<FilePort>(std::string(setting).substr(5));
    }
    return std::make_unique<OfflinePort>();
}

}  // namespace taxameter
