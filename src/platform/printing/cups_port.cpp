// SPDX-License-Identifier: GPL-2.0-or-later
// The printer as a CUPS queue: the whole run's output is one job, begun at
// the first byte and finished when the report is complete (or at the
// program's end, so that a report cut short by an error still prints the
// lines already sent).
//
// A byte is "accepted" when libcups has taken it into the job's document
// stream. libcups buffers the stream and sends it as its buffer fills, so
// writing byte by byte costs no request per byte; a failing connection shows
// on the byte at which the buffer is sent. The job counts as printed only
// when the server has answered for the whole document; a job that is not
// (its server failed, or the program was asked to end while it waited) is
// cancelled, so that no empty or half job waits on the server.
//
// Every request of a job goes over a connection of the port's own, whose
// waits are bounded: libcups calls back every tenth of a second while it
// waits for the server, and the port gives up at the wait's limit or when
// the program is asked to end. The port asks libcups for nothing that would
// talk to the server over libcups' shared connection, which waits a minute
// at a time, again and again, for a server that has stopped answering: it
// finds the destination and the saved options itself (saved_options.h) and
// builds its requests itself. A job's requests: CUPS-Get-Default (only
// when no destination is named or saved), Create-Job, Send-Document; and
// Cancel-Job, on a connection of its own, for a job that failed.
//
// libcups itself is loaded when the first job begins (cups_library.h); a
// library that cannot be loaded is a printer that does not answer.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/common/cp437.h"
#include "platform/common/echo.h"
#include "platform/printing/cups_library.h"
#include "platform/printing/port_wait.h"
#include "platform/printing/printer_ports.h"
#include "platform/printing/saved_options.h"

namespace taxameter {

namespace {

constexpr const char* documentName = "Bericht";
constexpr const char* documentFormat = "text/plain;charset=utf-8";
// Cancelling a failed job is worth half a second at most, asked to end or
// not: a server that answers does so in milliseconds, and a run asked to
// end must be over within two seconds, of which libcups may already have
// spent one waiting for the server to invite the document.
constexpr std::chrono::milliseconds cancelTimeOut{500};

// libcups would otherwise ask for a password on the terminal and wait there;
// a queue that wants one refuses the job instead.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

int goOnWaiting(http_t*, void* wait) { return static_cast<PortWait*>(wait)->goOn() ? 1 : 0; }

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
        const std::string utf8 = cp437ToUtf8(std::string_view(&raw, 1));
        wait_.begin(waits_.byteTimeOut);
        if (cups_->cupsWriteRequestData(http_, utf8.data(), utf8.size()) != HTTP_STATUS_CONTINUE) {
            const unsigned status = requestFailed("Send-Document", nullptr, portStatus::ioError);
            abandonJob();
            return status;
        }
        return portStatus::ok;
    }

    unsigned finish() override {
        if (!documentOpen_) return portStatus::ok;
        wait_.begin(waits_.serverTimeOut);
        ipp_t* answer = cups_->cupsGetResponse(http_, ("/printers/" + destination_).c_str());
        unsigned status = portStatus::ok;
        if (!answered(answer)) status = requestFailed("Send-Document", answer, portStatus::ioError);
        if (answer != nullptr) cups_->ippDelete(answer);
        if (status == portStatus::ok) {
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

    std::string serverName() const { return echoed(server_); }

    bool answered(ipp_t* answer) const {
        return answer != nullptr && cups_->ippGetStatusCode(answer) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    }

    // A request that got no good answer (`answer` null, or an error
    // status), named with the reason: a wait that ran out or a closed
    // connection is the server's failure, an error status its refusal
    // (`refused`; a destination it does not know is a printer that is not
    // there). libcups' own last error is not used where it may be stale.
    unsigned requestFailed(const char* request, ipp_t* answer, unsigned refused) {
        trouble_ = PrinterTrouble::serverDown;
        if (wait_.quit()) {
            failure_ = portFailure(printerName(), std::string("asked to end while waiting for ") + request);
            return portStatus::timeOut;
        }
        if (answer == nullptr) {
            if (wait_.expired()) {
                failure_ = portFailure(printerName(), "the server " + serverName() + " did not answer " + request +
                                                          " within " + durationText(wait_.limit()));
                return portStatus::timeOut;
            }
            const int error = http_ != nullptr ? cups_->httpError(http_) : 0;
            const std::string reason = error != 0 && error != ETIMEDOUT ? std::strerror(error) : "the connection was closed";
            failure_ = portFailure(printerName(), request + std::string(" to the server ") + serverName() +
                                                      " failed: " + reason);
            return portStatus::ioError;
        }
        const ipp_status_t code = cups_->ippGetStatusCode(answer);
        ipp_attribute_t* message = cups_->ippFindAttribute(answer, "status-message", IPP_TAG_TEXT);
        const char* text = message != nullptr ? cups_->ippGetString(message, 0, nullptr) : nullptr;
        failure_ = portFailure(printerName(), "the server refused " + std::string(request) + ": " +
                                                  (text != nullptr && *text != '\0' ? std::string(text)
                                                                                      : cups_->ippErrorString(code)));
        if (code != IPP_STATUS_ERROR_NOT_FOUND) {
            trouble_ = PrinterTrouble::jobRefused;
            return refused;
        }
        trouble_ = queue_.empty() ? PrinterTrouble::noDefault : PrinterTrouble::noSuchQueue;
        return portStatus::timeOut;
    }

    // Sends the request (freed) to `resource` on `http`, its length 0 for
    // one a document follows (chunked). Posted by hand: libcups' own
    // requests first wait a second, deaf to the port's waits, for the
    // server to invite the request's body.
    bool post(http_t* http, ipp_t* request, const char* resource, bool documentFollows) {
        cups_->httpClearFields(http);
        cups_->httpSetLength(http, documentFollows ? 0 : cups_->ippLength(request));
        cups_->httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
        ipp_state_t state = IPP_STATE_ERROR;
        if (cups_->httpPost(http, resource) == 0) {
            while ((state = cups_->ippWrite(http, request)) != IPP_STATE_DATA && state != IPP_STATE_ERROR) {
            }
        }
        cups_->ippDelete(request);
        return state == IPP_STATE_DATA;
    }

    // One request on the port's connection and its answer (null when none
    // came); the request is freed.
    ipp_t* ask(ipp_t* request, const std::string& resource) {
        wait_.begin(waits_.serverTimeOut);
        if (!post(http_, request, resource.c_str(), false)) return nullptr;
        return cups_->cupsGetResponse(http_, resource.c_str());
    }

    ipp_t* newRequest(ipp_op_t operation) {
        ipp_t* request = cups_->ippNewRequest(operation);
        if (!destination_.empty()) {
            char uri[1024];
            cups_->httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", cups_->ippPort(),
                                    "/printers/%s", destination_.c_str());
            cups_->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        }
        cups_->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                            cups_->cupsUser());
        return request;
    }

    void disconnect() {
        if (http_ != nullptr) cups_->httpClose(http_);
        http_ = nullptr;
    }

    // Ends the port's part in the job: a job that was created and not
    // printed is cancelled, over a fresh connection (the old one may be
    // in the middle of a request), best effort and briefly.
    void abandonJob() {
        documentOpen_ = false;
        disconnect();
        const int job = std::exchange(job_, 0);
        if (job == 0) return;
        PortWait wait(cancelWaits_);
        wait.begin(cancelWaits_.serverTimeOut);
        http_t* http = cups_->httpConnect2(server_.c_str(), cups_->ippPort(), nullptr, AF_UNSPEC, cups_->cupsEncryption(),
                                           1, static_cast<int>(cancelWaits_.serverTimeOut.count()), nullptr);
        if (http == nullptr) return;
        cups_->httpSetTimeout(http, std::chrono::duration<double>(PortWait::slice).count(), goOnWaiting, &wait);
        ipp_t* cancel = newRequest(IPP_OP_CANCEL_JOB);
        cups_->ippAddInteger(cancel, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
        if (post(http, cancel, "/jobs/", false)) {
            if (ipp_t* answer = cups_->cupsGetResponse(http, "/jobs/")) cups_->ippDelete(answer);
        }
        cups_->httpClose(http);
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
        ipp_t* answer = ask(newRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
        ipp_attribute_t* name = answered(answer) ? cups_->ippFindAttribute(answer, "printer-name", IPP_TAG_NAME) : nullptr;
        const char* text = name != nullptr ? cups_->ippGetString(name, 0, nullptr) : nullptr;
        unsigned status = portStatus::ok;
        if (text != nullptr && *text != '\0') {
            destination_ = text;
        } else if (answered(answer)) {
            trouble_ = PrinterTrouble::noDefault;
            failure_ = portFailure(printerName(), "the server " + serverName() + " names no default destination");
            status = portStatus::timeOut;
        } else {
            status = requestFailed("CUPS-Get-Default", answer, portStatus::timeOut);
        }
        if (answer != nullptr) cups_->ippDelete(answer);
        return status;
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
            const int error = errno;
            trouble_ = PrinterTrouble::serverDown;
            failure_ = portFailure(printerName(), "cannot reach the server " + serverName() + ": " +
                                                      (error != 0 ? std::strerror(error) : cups_->cupsLastErrorString()));
            return portStatus::timeOut;
        }
        cups_->httpSetTimeout(http_, std::chrono::duration<double>(PortWait::slice).count(), goOnWaiting, &wait_);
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
        const std::string title = cupsJobTitle(meetingStart_, ::time(nullptr));
        ipp_t* create = newRequest(IPP_OP_CREATE_JOB);
        cups_->ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
        cups_->cupsEncodeOptions2(create, options.count, options.options, IPP_TAG_OPERATION);
        cups_->cupsEncodeOptions2(create, options.count, options.options, IPP_TAG_JOB);
        ipp_t* answer = ask(create, "/printers/" + destination_);
        ipp_attribute_t* id = answered(answer) ? cups_->ippFindAttribute(answer, "job-id", IPP_TAG_INTEGER) : nullptr;
        job_ = id != nullptr ? cups_->ippGetInteger(id, 0) : 0;
        unsigned status = portStatus::ok;
        if (job_ == 0) status = requestFailed("Create-Job", answered(answer) ? nullptr : answer, portStatus::ioError);
        if (answer != nullptr) cups_->ippDelete(answer);
        if (status != portStatus::ok) return status;
        ipp_t* send = newRequest(IPP_OP_SEND_DOCUMENT);
        cups_->ippAddInteger(send, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_);
        cups_->ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, documentName);
        cups_->ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, documentFormat);
        cups_->ippAddBoolean(send, IPP_TAG_OPERATION, "last-document", 1);
        wait_.begin(waits_.serverTimeOut);
        if (!post(http_, send, ("/printers/" + destination_).c_str(), true)) {
            return requestFailed("Send-Document", nullptr, portStatus::ioError);
        }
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
    std::string server_;
    std::string destination_;
    std::string meetingStart_;
    std::string failure_;
    PrinterTrouble trouble_ = PrinterTrouble::none;
    http_t* http_ = nullptr;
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
