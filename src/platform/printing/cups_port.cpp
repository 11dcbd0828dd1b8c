// SPDX-License-Identifier: GPL-2.0-or-later
// The printer as a CUPS queue: the whole run's output is one job, begun at
// the first byte and finished at the program's end, so that a report cut
// short by an error still prints the lines already sent.
//
// A byte is "accepted" when libcups has taken it into the job's document
// stream. libcups buffers the stream and sends it as its buffer fills, so
// writing byte by byte costs no request per byte; a failing connection shows
// on the byte at which the buffer is sent, and the last part of the document
// is confirmed by finish().
//
// The port talks to the server over a connection of its own, whose waits
// are bounded: libcups calls back every tenth of a second while it waits
// for the server, and the port gives up at the wait's limit or when the
// program is asked to end. (libcups' shared connection would wait a minute
// at a time, again and again, for a server that has stopped answering.)
//
// libcups itself is loaded when the first job begins (cups_library.h); a
// library that cannot be loaded is a printer that does not answer.
#include <time.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/common/cp437.h"
#include "platform/printing/cups_library.h"
#include "platform/printing/port_wait.h"
#include "platform/printing/printer_ports.h"

namespace taxameter {

namespace {

constexpr const char* documentName = "Bericht";
constexpr const char* documentFormat = "text/plain;charset=utf-8";

// libcups would otherwise ask for a password on the terminal and wait there;
// a queue that wants one refuses the job instead.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

class CupsPort final : public PrinterPort {
public:
    CupsPort(std::string queue, PortWaits waits, CupsLibraryLoader load)
        : queue_(std::move(queue)), waits_(std::move(waits)), wait_(waits_), load_(load) {}
    ~CupsPort() override { finish(); }
    CupsPort(const CupsPort&) = delete;
    CupsPort& operator=(const CupsPort&) = delete;

    unsigned sendByte(std::uint8_t byte) override {
        if (!documentOpen_) {
            if (const unsigned status = beginJob(); status != portStatus::ok) {
                disconnect();
                return status;
            }
        }
        const char raw = static_cast<char>(byte);
        const std::string utf8 = cp437ToUtf8(std::string_view(&raw, 1));
        wait_.begin(waits_.byteTimeOut);
        if (cups_->cupsWriteRequestData(http_, utf8.data(), utf8.size()) != HTTP_STATUS_CONTINUE) {
            return serverFailure(portStatus::ioError);
        }
        return portStatus::ok;
    }

    unsigned finish() override {
        if (!documentOpen_) return disconnect();
        documentOpen_ = false;
        wait_.begin(waits_.byteTimeOut);
        unsigned status = portStatus::ok;
        if (cups_->cupsFinishDocument(http_, destination_.c_str()) != IPP_STATUS_OK) status = serverFailure(portStatus::ioError);
        // Asked to end while the server kept us waiting: the user chose to
        // end; what the server has taken stays with it.
        if (wait_.quit()) status = portStatus::ok;
        disconnect();
        return status;
    }

    std::string failure() const override { return failure_; }
    PrinterTrouble trouble() const override { return trouble_; }

    void setMeetingStart(std::string_view timeOfDay) override { meetingStart_ = timeOfDay; }

private:
    static int onWait(http_t*, void* self) { return static_cast<CupsPort*>(self)->wait_.goOn() ? 1 : 0; }

    std::string printerName() const {
        if (!destination_.empty()) return "cups:" + destination_;
        return queue_.empty() ? std::string("(the default CUPS destination)") : "cups:" + queue_;
    }

    // A call that failed: a wait that ran out is a time-out, naming the
    // server; otherwise libcups' own reason with `status`.
    unsigned serverFailure(unsigned status, PrinterTrouble trouble = PrinterTrouble::jobRefused) {
        trouble_ = wait_.expired() ? PrinterTrouble::serverDown : trouble;
        if (wait_.expired()) {
            failure_ = portFailure(printerName(), std::string("the server ") + server_ + " did not answer within " +
                                                      durationText(wait_.limit()));
            return portStatus::timeOut;
        }
        failure_ = portFailure(printerName(), cups_->cupsLastErrorString());
        return wait_.quit() ? portStatus::timeOut : status;
    }

    unsigned disconnect() {
        if (http_ != nullptr) cups_->httpClose(http_);
        http_ = nullptr;
        return portStatus::ok;
    }

    // No server, no destination (none named, none by default), or a server
    // that does not answer in time: a printer that never takes the byte. A
    // server that will not take the job: an I/O error.
    unsigned beginJob() {
        if (cups_ == nullptr) {
            const CupsLibrary& library = load_();
            if (!library.loaded()) {
                trouble_ = PrinterTrouble::libraryMissing;
                failure_ = portFailure(printerName(), library.failure);
                return portStatus::timeOut;
            }
            cups_ = &library;
        }
        cups_->cupsSetPasswordCB2(noPassword, nullptr);
        server_ = cups_->cupsServer();
        wait_.begin(waits_.serverTimeOut);
        http_ = cups_->httpConnect2(server_.c_str(), cups_->ippPort(), nullptr, AF_UNSPEC, cups_->cupsEncryption(), 1,
                                    static_cast<int>(waits_.serverTimeOut.count()), nullptr);
        if (http_ == nullptr) {
            trouble_ = PrinterTrouble::serverDown;
            failure_ = portFailure(printerName(),
                                   "cannot reach the server " + server_ + ": " + cups_->cupsLastErrorString());
            return portStatus::timeOut;
        }
        cups_->httpSetTimeout(http_, std::chrono::duration<double>(PortWait::slice).count(), onWait, this);
        // First a question every server answers at once. Only a server
        // known to answer is asked for the destination: when that lookup
        // fails, libcups searches on over its shared connection, whose waits
        // are not ours.
        ipp_t* answer = cups_->cupsDoRequest(http_, cups_->ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
        if (answer == nullptr) {
            serverFailure(portStatus::timeOut, PrinterTrouble::serverDown);
            return portStatus::timeOut;
        }
        cups_->ippDelete(answer);
        cups_dest_t* dest = cups_->cupsGetNamedDest(http_, queue_.empty() ? nullptr : queue_.c_str(), nullptr);
        if (dest == nullptr) {
            serverFailure(portStatus::timeOut, queue_.empty() ? PrinterTrouble::noDefault : PrinterTrouble::noSuchQueue);
            return portStatus::timeOut;
        }
        destination_ = dest->name;
        // The destination's options, its saved ones (lpoptions) among them,
        // go with the job, as lp sends them.
        const std::string title = cupsJobTitle(meetingStart_, ::time(nullptr));
        const int job =
            cups_->cupsCreateJob(http_, destination_.c_str(), title.c_str(), dest->num_options, dest->options);
        cups_->cupsFreeDests(1, dest);
        if (job == 0) return serverFailure(portStatus::ioError);
        wait_.begin(waits_.serverTimeOut);
        if (cups_->cupsStartDocument(http_, destination_.c_str(), job, documentName, documentFormat, 1) !=
            HTTP_STATUS_CONTINUE) {
            const unsigned status = serverFailure(portStatus::ioError);
            // A job without a document would wait on the server for one.
            wait_.begin(waits_.serverTimeOut);
            cups_->cupsCancelJob2(http_, destination_.c_str(), job, 0);
            return status;
        }
        documentOpen_ = true;
        return portStatus::ok;
    }

    std::string queue_;
    PortWaits waits_;
    PortWait wait_;
    CupsLibraryLoader load_;
    // Set when the first job begins and the library is there.
    const CupsLibrary* cups_ = nullptr;
    std::string server_;
    std::string destination_;
    std::string meetingStart_;
    std::string failure_;
    PrinterTrouble trouble_ = PrinterTrouble::none;
    http_t* http_ = nullptr;
    bool documentOpen_ = false;
};

}  // namespace

std::unique_ptr<PrinterPort> makeCupsPort(std::string queue, PortWaits waits, CupsLibraryLoader load) {
    return std::make_unique<CupsPort>(std::move(queue), std::move(waits), load);
}

std::unique_ptr<PrinterPort> makeCupsPort(std::string queue, PortWaits waits) {
    return makeCupsPort(std::move(queue), std::move(waits), cupsLibrary);
}

}  // namespace taxameter
