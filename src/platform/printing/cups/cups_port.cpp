// SPDX-License-Identifier: GPL-2.0-or-later
// The printer as a CUPS queue: the whole run's output is one job, begun at
// the first byte and finished when the report is complete (or at the
// program's end, so that a report cut short by an error still prints the
// lines already sent).
//
// A byte is "accepted" when the port has taken it into the job's document
// stream. The stream goes to the server in chunks of a couple of kilobytes,
// so writing byte by byte costs no request per byte; a failing connection
// shows on the byte at which a chunk is sent. The job counts as printed only
// when the server has answered for the whole document; a job that is not
// (its server failed, or the program was asked to end while it waited) is
// cancelled, so that no empty or half job waits on the server.
//
// Every request of a job goes over a connection of the port's own
// (cups_connection.h), whose waits are bounded as a whole: the port gives
// up at the wait's limit or when the program is asked to end, whatever the
// server sends meanwhile. libcups builds and reads the IPP messages; the
// port asks it for nothing that would talk to the server over libcups'
// shared connection, which waits a minute at a time, again and again, for
// a server that has stopped answering: it finds the destination and the
// saved options itself (saved_options.h) and sends its requests itself. A
// job's requests: CUPS-Get-Default (only when no destination is named or
// saved), Create-Job, Send-Document; and Cancel-Job, on a connection of
// its own, for a job that failed. A server that closes the connection
// after an answer is connected to again for the next request.
//
// libcups itself is loaded when the first job begins (cups_library.h); a
// library that cannot be loaded is a printer that does not answer.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "platform/common/cp437.h"
#include "platform/common/echo.h"
#include "platform/printing/cups/cups_library.h"
#include "platform/printing/cups/cups_request.h"
#include "platform/printing/port_wait.h"
#include "platform/printing/cups/cups_ports.h"
#include "platform/printing/cups/saved_options.h"
#include "platform/printing/job_title.h"

namespace taxameter {

namespace {

constexpr const char* documentName = "Bericht";
constexpr const char* documentFormat = "text/plain;charset=utf-8";
// The document goes out in chunks of this size, and the rest at its end.
constexpr std::size_t chunkSize = 2048;
// Cancelling a failed job is worth half a second at most, asked to end or
// not: a server that answers does so in milliseconds, and a run asked to
// end must be over within two seconds.
constexpr std::chrono::milliseconds cancelTimeOut{500};

// The options of one job, parsed by libcups and freed with the job.
struct JobOptions {
    const CupsLibrary* cups = nullptr;
    int count = 0;
    cups_option_t* options = nullptr;
    JobOptions() = default;
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;
    ~JobOptions() {
        if (options != nullptr) cups->cupsFreeOptions(count, options);
    }
};

// What an HTTP refusal means to the user: a login the meter cannot give,
// a policy that forbids the job, a server that wants encryption, one that
// failed itself; any other status is an answer the meter cannot use.
PrinterTrouble httpRefusalTrouble(int status) {
    switch (status) {
    case 401: return PrinterTrouble::loginNeeded;
    case 403: return PrinterTrouble::forbidden;
    case 426: return PrinterTrouble::encryptionRequired;
    case 500: return PrinterTrouble::serverError;
    default: return PrinterTrouble::serverRefused;
    }
}

class CupsPort final : public PrinterPort {
public:
    CupsPort(std::string queue, PortWaits waits, CupsLibraryLoader load)
        : queue_(std::move(queue)), waits_(std::move(waits)), wait_(waits_), load_(load) {
        cancelWaits_.serverTimeOut = std::min(waits_.serverTimeOut, cancelTimeOut);
    }
    ~CupsPort() override { finish(); }
    CupsPort(const CupsPort&) = delete;
    CupsPort& operator=(const CupsPort&) = delete;

    unsigned sendByte(std::uint8_t byte) override {
        if (!documentOpen_) {
            if (const unsigned status = beginJob(); status != portStatus::ok) {
                abandonJob();
                return status;
            }
        }
        const char raw = static_cast<char>(byte);
        pending_ += cp437ToUtf8(std::string_view(&raw, 1));
        if (pending_.size() < chunkSize) return portStatus::ok;
        wait_.begin(waits_.byteTimeOut);
        const Exchange sent = sendAll(connection_, httpChunk(pending_), wait_);
        pending_.clear();
        if (sent != Exchange::done) {
            const unsigned status = requestFailed("Send-Document", sent, nullptr, portStatus::ioError);
            abandonJob();
            return status;
        }
        return portStatus::ok;
    }

    unsigned finish() override {
        if (!documentOpen_) return portStatus::ok;
        wait_.begin(waits_.serverTimeOut);
        const std::string rest = (pending_.empty() ? std::string() : httpChunk(pending_)) + httpChunk({});
        pending_.clear();
        const CupsReply reply = sendAndReceive(*cups_, connection_, rest, wait_);
        unsigned status = portStatus::ok;
        if (!cupsAnswered(*cups_, reply)) status = requestFailed("Send-Document", reply.exchange, &reply, portStatus::ioError);
        if (status == portStatus::ok) {
            tellIfStopped(reply.ipp.get());
            job_ = 0;  // printed: nothing to cancel
        } else if (wait_.quit()) {
            // Asked to end while the server kept us waiting: the user chose
            // to end, and the unconfirmed job goes.
            status = portStatus::ok;
        }
        abandonJob();
        return status;
    }

    std::string failure() const override { return failure_; }
    PrinterTrouble trouble() const override { return trouble_; }

    void setMeetingStart(std::string_view timeOfDay) override { meetingStart_ = timeOfDay; }

private:
    std::string printerName() const {
        if (!destination_.empty()) return "cups:" + echoed(destination_);
        return queue_.empty() ? std::string("(the default CUPS destination)") : "cups:" + echoed(queue_);
    }

    std::string serverName() const { return cupsServerLabel(server_); }

    // A request that got no good answer, named with the reason: a wait
    // that ran out or a broken connection is the server's failure; an HTTP
    // refusal (a login the meter cannot give, a policy, encryption) or an
    // IPP error status its refusal (`refused`; a destination it does not
    // know is a printer that is not there).
    unsigned requestFailed(const char* request, Exchange exchange, const CupsReply* reply, unsigned refused) {
        trouble_ = PrinterTrouble::serverDown;
        if (wait_.quit()) {
            failure_ = portFailure(printerName(), std::string("asked to end while waiting for ") + request);
            return portStatus::timeOut;
        }
        const std::string failed = request + std::string(" to the server ") + serverName() + " failed: ";
        switch (exchange) {
        case Exchange::gaveUp:
            failure_ = portFailure(printerName(), "the server " + serverName() + " did not answer " + request +
                                                      " within " + durationText(wait_.limit()));
            return portStatus::timeOut;
        case Exchange::closed:
            failure_ = portFailure(printerName(), failed + "the connection was closed");
            return portStatus::ioError;
        case Exchange::failed:
            failure_ = portFailure(printerName(), failed + connection_.reason);
            return portStatus::ioError;
        case Exchange::malformed:
            trouble_ = PrinterTrouble::serverRefused;
            failure_ = portFailure(printerName(), "the server " + serverName() + " gave no valid answer to " + request +
                                                      ": " + echoed(connection_.reason));
            return portStatus::ioError;
        case Exchange::done:
            break;
        }
        if (reply == nullptr || reply->ipp == nullptr) {
            const int code = reply != nullptr ? reply->httpStatus : 0;
            trouble_ = httpRefusalTrouble(code);
            failure_ = portFailure(printerName(), "the server " + serverName() + " refused " + request + ": " +
                                                      httpStatusText(code) + " (HTTP " + std::to_string(code) + ")");
            return refused;
        }
        ipp_t* answer = reply->ipp.get();
        const ipp_status_t code = cups_->ippGetStatusCode(answer);
        if (code <= IPP_STATUS_OK_EVENTS_COMPLETE) {
            // A good status without what the request is for (a job id).
            trouble_ = PrinterTrouble::jobRefused;
            failure_ = portFailure(printerName(), "the server " + serverName() + " answered " + request + " without a job id");
            return refused;
        }
        ipp_attribute_t* message = cups_->ippFindAttribute(answer, "status-message", IPP_TAG_TEXT);
        const char* text = message != nullptr ? cups_->ippGetString(message, 0, nullptr) : nullptr;
        failure_ = portFailure(printerName(), "the server refused " + std::string(request) + ": " +
                                                  echoed(text != nullptr && *text != '\0' ? text : cups_->ippErrorString(code)));
        if (code != IPP_STATUS_ERROR_NOT_FOUND) {
            trouble_ = PrinterTrouble::jobRefused;
            return refused;
        }
        trouble_ = queue_.empty() ? PrinterTrouble::noDefault : PrinterTrouble::noSuchQueue;
        return portStatus::timeOut;
    }

    // A queue that is stopped takes the job and holds it, as it does lp's:
    // the report is not lost, but not printed either until the queue is
    // started again, which the user is told. A job the server has not yet
    // begun to print is the sign to ask the queue's state, briefly: the
    // report is printed whatever the answer.
    void tellIfStopped(ipp_t* answer) {
        ipp_attribute_t* state = cups_->ippFindAttribute(answer, "job-state", IPP_TAG_ENUM);
        if (state != nullptr && cups_->ippGetInteger(state, 0) > IPP_JSTATE_HELD) return;
        PortWait wait(waits_);
        wait.begin(cancelWaits_.serverTimeOut);
        IppMessage request = newCupsRequest(*cups_, IPP_OP_GET_PRINTER_ATTRIBUTES, destination_);
        cups_->ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                            "printer-state");
        const CupsReply reply = askCups(*cups_, connection_, server_, request.get(), "/", wait);
        ipp_attribute_t* printer =
            cupsAnswered(*cups_, reply) ? cups_->ippFindAttribute(reply.ipp.get(), "printer-state", IPP_TAG_ENUM) : nullptr;
        if (printer == nullptr || cups_->ippGetInteger(printer, 0) != IPP_PSTATE_STOPPED) return;
        const std::string line = "taxameter: printer " + printerName() +
                                 ": the queue is stopped; the report waits in it as job " + std::to_string(job_) +
                                 " until the queue is started again\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
    }

    // One request on the port's connection and its answer.
    CupsReply ask(IppMessage request, const std::string& resource) {
        wait_.begin(waits_.serverTimeOut);
        return askCups(*cups_, connection_, server_, request.get(), resource, wait_);
    }

    // Ends the port's part in the job: a job that was created and not
    // printed is cancelled, over a fresh connection (the old one may be
    // in the middle of a request), best effort and briefly.
    void abandonJob() {
        documentOpen_ = false;
        pending_.clear();
        disconnect(connection_);
        const int job = std::exchange(job_, 0);
        if (job == 0) return;
        PortWait wait(cancelWaits_);
        wait.begin(cancelWaits_.serverTimeOut);
        CupsConnection connection;
        IppMessage cancel = newCupsRequest(*cups_, IPP_OP_CANCEL_JOB, destination_);
        cups_->ippAddInteger(cancel.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
        askCups(*cups_, connection, server_, cancel.get(), "/jobs/", wait);
    }

    // The destination: the one named, else the one saved as the default,
    // else the server's default (CUPS-Get-Default). Fills destination_.
    unsigned findDestination(const std::vector<SavedDestination>& saved) {
        if (!queue_.empty()) {
            destination_ = queue_;
            return portStatus::ok;
        }
        if (const auto chosen = savedDefaultDestination(saved, std::getenv("LPDEST"), std::getenv("PRINTER"))) {
            destination_ = *chosen;
            return portStatus::ok;
        }
        const CupsReply reply = ask(newCupsRequest(*cups_, IPP_OP_CUPS_GET_DEFAULT, {}), "/");
        const bool answered = cupsAnswered(*cups_, reply);
        ipp_attribute_t* name = answered ? cups_->ippFindAttribute(reply.ipp.get(), "printer-name", IPP_TAG_NAME) : nullptr;
        const char* text = name != nullptr ? cups_->ippGetString(name, 0, nullptr) : nullptr;
        if (text != nullptr && *text != '\0') {
            destination_ = text;
            return portStatus::ok;
        }
        if (answered) {
            trouble_ = PrinterTrouble::noDefault;
            failure_ = portFailure(printerName(), "the server " + serverName() + " names no default destination");
            return portStatus::timeOut;
        }
        return requestFailed("CUPS-Get-Default", reply.exchange, &reply, portStatus::timeOut);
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
        server_ = configuredCupsServer(*cups_);
        wait_.begin(waits_.serverTimeOut);
        if (const Exchange connected = connectToServer(connection_, server_, wait_); connected != Exchange::done) {
            trouble_ = PrinterTrouble::serverDown;
            std::string reason = connection_.reason;
            if (wait_.quit()) {
                reason = "asked to end while connecting";
            } else if (connected == Exchange::gaveUp) {
                reason = "no connection within " + durationText(wait_.limit());
            }
            failure_ = portFailure(printerName(), "cannot reach the server " + serverName() + ": " + reason);
            return portStatus::timeOut;
        }
        const std::vector<SavedDestination> saved = readSavedDestinations();
        if (const unsigned status = findDestination(saved); status != portStatus::ok) return status;
        // The destination's saved options (lpoptions) go with the job, as
        // lp sends them; an instance's name is the queue's.
        JobOptions options;
        options.cups = cups_;
        for (const std::string& text : savedOptionsFor(saved, destination_)) {
            options.count = cups_->cupsParseOptions(text.c_str(), options.count, &options.options);
        }
        destination_ = destination_.substr(0, destination_.find('/'));
        const std::string title = printJobTitle(meetingStart_, ::time(nullptr));
        IppMessage create = newCupsRequest(*cups_, IPP_OP_CREATE_JOB, destination_);
        cups_->ippAddString(create.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
        cups_->cupsEncodeOptions2(create.get(), options.count, options.options, IPP_TAG_OPERATION);
        cups_->cupsEncodeOptions2(create.get(), options.count, options.options, IPP_TAG_JOB);
        const std::string resource = "/printers/" + destination_;
        const CupsReply reply = ask(std::move(create), resource);
        ipp_attribute_t* id =
            cupsAnswered(*cups_, reply) ? cups_->ippFindAttribute(reply.ipp.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
        job_ = id != nullptr ? cups_->ippGetInteger(id, 0) : 0;
        if (job_ <= 0) {
            job_ = 0;
            return requestFailed("Create-Job", reply.exchange, &reply, portStatus::ioError);
        }
        IppMessage send = newCupsRequest(*cups_, IPP_OP_SEND_DOCUMENT, destination_);
        cups_->ippAddInteger(send.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_);
        cups_->ippAddString(send.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, documentName);
        cups_->ippAddString(send.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, documentFormat);
        cups_->ippAddBoolean(send.get(), IPP_TAG_OPERATION, "last-document", 1);
        // The document follows the request in the same chunked body.
        wait_.begin(waits_.serverTimeOut);
        Exchange sent = Exchange::done;
        if (connection_.fd < 0) sent = connectToServer(connection_, server_, wait_);
        if (sent == Exchange::done) {
            sent = sendAll(connection_, httpRequestHead(resource, cupsHostField(server_), 0, true) +
                                            httpChunk(ippBytes(*cups_, send.get())), wait_);
        }
        if (sent != Exchange::done) return requestFailed("Send-Document", sent, nullptr, portStatus::ioError);
        documentOpen_ = true;
        return portStatus::ok;
    }

    std::string queue_;
    PortWaits waits_;
    PortWait wait_;
    PortWaits cancelWaits_;
    CupsLibraryLoader load_;
    // Set when the first job begins and the library is there.
    const CupsLibrary* cups_ = nullptr;
    CupsServer server_;
    CupsConnection connection_;
    std::string destination_;
    std::string meetingStart_;
    std::string failure_;
    std::string pending_;  // document bytes not yet sent
    PrinterTrouble trouble_ = PrinterTrouble::none;
    int job_ = 0;  // created and not yet printed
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
