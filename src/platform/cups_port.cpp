// The printer as a CUPS queue: the whole run's output is one job, begun at
// the first byte and finished at the program's end, so that a report cut
// short by an error still prints the lines already sent.
//
// A byte is "accepted" when libcups has taken it into the job's document
// stream. libcups buffers the stream and sends it as its buffer fills, so
// writing byte by byte costs no request per byte; a failing connection shows
// on the byte at which the buffer is sent, and the last part of the document
// is confirmed by finish().
#include <cups/cups.h>

#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/printer_ports.h"

namespace taxameter {

namespace {

constexpr const char* jobTitle = "Sitzungstaxameter";
constexpr const char* documentName = "Bericht";
constexpr const char* documentFormat = "text/plain;charset=utf-8";

// libcups would otherwise ask for a password on the terminal and wait there;
// a queue that wants one refuses the job instead.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

class CupsPort final : public PrinterPort {
public:
    explicit CupsPort(std::string queue) : queue_(std::move(queue)) {}
    ~CupsPort() override { finish(); }
    CupsPort(const CupsPort&) = delete;
    CupsPort& operator=(const CupsPort&) = delete;

    unsigned sendByte(std::uint8_t byte) override {
        if (!documentOpen_) {
            if (const unsigned status = beginJob(); status != portStatus::ok) return status;
        }
        const char raw = static_cast<char>(byte);
        const std::string utf8 = cp437ToUtf8(std::string_view(&raw, 1));
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, utf8.data(), utf8.size()) != HTTP_STATUS_CONTINUE) {
            return portStatus::ioError;
        }
        return portStatus::ok;
    }

    unsigned finish() override {
        if (!documentOpen_) return portStatus::ok;
        documentOpen_ = false;
        return cupsFinishDocument(CUPS_HTTP_DEFAULT, destination_.c_str()) == IPP_STATUS_OK ? portStatus::ok
                                                                                           : portStatus::ioError;
    }

private:
    // No destination (none named, none by default, or no server to ask) is
    // a printer that never takes the byte; a server that will not take the
    // job is an I/O error.
    unsigned beginJob() {
        cupsSetPasswordCB2(noPassword, nullptr);
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue_.empty() ? nullptr : queue_.c_str(), nullptr);
        if (dest == nullptr) return portStatus::timeOut;
        destination_ = dest->name;
        cupsFreeDests(1, dest);
        const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, destination_.c_str(), jobTitle, 0, nullptr);
        if (job == 0) return portStatus::ioError;
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, destination_.c_str(), job, documentName, documentFormat, 1) !=
            HTTP_STATUS_CONTINUE) {
            // A job without a document would wait on the server for one.
            cupsCancelJob2(CUPS_HTTP_DEFAULT, destination_.c_str(), job, 0);
            return portStatus::ioError;
        }
        documentOpen_ = true;
        return portStatus::ok;
    }

    std::string queue_;
    std::string destination_;
    bool documentOpen_ = false;
};

}  // namespace

std::unique_ptr<PrinterPort> makeCupsPort(std::string queue) { return std::make_unique<CupsPort>(std::move(queue)); }

}  // namespace taxameter
