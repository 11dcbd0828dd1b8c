// SPDX-License-Identifier: GPL-2.0-or-later
// The printer as a Windows printer: the whole run's output is one RAW job
// of the report's code page 437 bytes, begun at the first byte and finished
// when the report is complete (or at the program's end, so that a report
// cut short by an error still prints the lines already sent). Bytes are
// written to the job a kilobyte at a time and at its end. A spooler may
// hand the job on only when it ends (Wine's does): a stalled print service
// shows only then, while the meeting is still on screen.
//
// The spooler's calls can block for minutes (a stalled print service, a
// printer on a server that went away): each runs on the port's worker, and
// the port gives up at the wait's limit or when the program is asked to
// end (port_worker.h).
#include <windows.h>
#include <winspool.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/wide_text.h"
#include "platform/printing/job_title.h"
#include "platform/printing/port_wait.h"
#include "platform/printing/windows/port_worker.h"
#include "platform/printing/windows/windows_ports.h"

namespace taxameter {

namespace {

constexpr std::size_t writeChunk = 1024;

// What the worker's calls touch; shared, as a call left behind outlives
// the port.
struct SpoolerState {
    std::wstring printer;  // empty: the default, found on the worker
    std::wstring title;
    HANDLE handle = nullptr;
    bool docStarted = false;
    std::vector<std::uint8_t> bytes;  // to write
    DWORD error = 0;
    enum class Stage { none, noDefault, open, startDoc, write, endDoc } failedAt = Stage::none;
};

void beginJob(SpoolerState& s) {
    if (s.printer.empty()) {
        DWORD size = 0;
        GetDefaultPrinterW(nullptr, &size);
        std::wstring name(size, L'\0');
        if (size == 0 || !GetDefaultPrinterW(name.data(), &size)) {
            s.error = GetLastError();
            s.failedAt = SpoolerState::Stage::noDefault;
            return;
        }
        name.resize(size > 0 ? size - 1 : 0);
        s.printer = name;
    }
    if (!OpenPrinterW(s.printer.data(), &s.handle, nullptr)) {
        s.error = GetLastError();
        s.handle = nullptr;
        s.failedAt = SpoolerState::Stage::open;
        return;
    }
    DOC_INFO_1W document{};
    document.pDocName = s.title.data();
    document.pDatatype = const_cast<wchar_t*>(L"RAW");
    if (StartDocPrinterW(s.handle, 1, reinterpret_cast<LPBYTE>(&document)) == 0) {
        s.error = GetLastError();
        s.failedAt = SpoolerState::Stage::startDoc;
        ClosePrinter(s.handle);
        s.handle = nullptr;
        return;
    }
    s.docStarted = true;
    StartPagePrinter(s.handle);
}

void writeBytes(SpoolerState& s) {
    std::size_t done = 0;
    while (done < s.bytes.size()) {
        DWORD written = 0;
        if (!WritePrinter(s.handle, s.bytes.data() + done, static_cast<DWORD>(s.bytes.size() - done), &written) ||
            written == 0) {
            s.error = GetLastError();
            s.failedAt = SpoolerState::Stage::write;
            break;
        }
        done += written;
    }
    s.bytes.clear();
}

void endJob(SpoolerState& s) {
    if (!s.bytes.empty()) writeBytes(s);
    EndPagePrinter(s.handle);
    if (!EndDocPrinter(s.handle) && s.failedAt == SpoolerState::Stage::none) {
        s.error = GetLastError();
        s.failedAt = SpoolerState::Stage::endDoc;
    }
    ClosePrinter(s.handle);
    s.handle = nullptr;
    s.docStarted = false;
}

class SpoolerPort final : public PrinterPort {
public:
    SpoolerPort(std::string printer, PortWaits waits)
        : printer_(std::move(printer)), waits_(std::move(waits)), wait_(waits_), state_(std::make_shared<SpoolerState>()) {}
    ~SpoolerPort() override { finish(); }
    SpoolerPort(const SpoolerPort&) = delete;
    SpoolerPort& operator=(const SpoolerPort&) = delete;

    unsigned sendByte(std::uint8_t byte) override {
        if (failed_ != portStatus::ok) return failed_;
        if (!begun_) {
            if (const unsigned status = begin(); status != portStatus::ok) return status;
        }
        pending_.push_back(byte);
        if (pending_.size() < writeChunk) return portStatus::ok;
        return flush([](SpoolerState& s) { writeBytes(s); }, waits_.byteTimeOut);
    }

    // Confirmed once the spooler has the whole job. Asked to end while the
    // spooler keeps us waiting, the user chose to end: the unconfirmed job
    // is left to the spooler.
    unsigned finish() override {
        if (!begun_ || finished_) return portStatus::ok;
        finished_ = true;
        if (failed_ == portStatus::timeOut) return portStatus::ok;
        const unsigned status = flush([](SpoolerState& s) { endJob(s); }, waits_.serverTimeOut);
        return status != portStatus::ok && wait_.quit() ? portStatus::ok : status;
    }

    std::string failure() const override { return failure_; }
    PrinterTrouble trouble() const override { return trouble_; }
    void setMeetingStart(std::string_view timeOfDay) override { meetingStart_ = timeOfDay; }

private:
    std::string printerName() const { return printer_.empty() ? "(the default printer)" : "printer:" + printer_; }

    unsigned fail(unsigned status, const std::string& reason, PrinterTrouble trouble) {
        failed_ = status;
        trouble_ = trouble;
        failure_ = portFailure(printerName(), reason);
        return status;
    }

    // No printer (none named, none by default), or a spooler that does not
    // answer in time, is a time-out; a job the spooler refuses an I/O error.
    unsigned begin() {
        begun_ = true;
        state_->printer = wideOfUtf8(printer_);
        state_->title = wideOfUtf8(printJobTitle(meetingStart_, std::time(nullptr)));
        wait_.begin(waits_.serverTimeOut);
        const auto state = state_;
        if (!worker_.run([state] { beginJob(*state); }, wait_)) return spoolerSilent();
        switch (state_->failedAt) {
            case SpoolerState::Stage::none:
                return portStatus::ok;
            case SpoolerState::Stage::noDefault:
                return fail(portStatus::timeOut, "there is no default printer", PrinterTrouble::noDefaultPrinter);
            case SpoolerState::Stage::open:
                return fail(portStatus::timeOut, systemErrorText(state_->error),
                            state_->error == ERROR_INVALID_PRINTER_NAME ? PrinterTrouble::noSuchPrinter
                                                                        : PrinterTrouble::spoolerSilent);
            default:
                return fail(portStatus::ioError, systemErrorText(state_->error), PrinterTrouble::spoolerRefused);
        }
    }

    template <class Call>
    unsigned flush(Call call, std::chrono::milliseconds limit) {
        const auto state = state_;
        state->bytes.swap(pending_);
        pending_.clear();
        wait_.begin(limit);
        if (!worker_.run([state, call] { call(*state); }, wait_)) return spoolerSilent();
        if (state_->failedAt != SpoolerState::Stage::none) {
            return fail(portStatus::ioError, systemErrorText(state_->error), PrinterTrouble::spoolerRefused);
        }
        return portStatus::ok;
    }

    unsigned spoolerSilent() {
        if (wait_.quit()) {
            return fail(portStatus::timeOut, "given up: the program is asked to end", PrinterTrouble::spoolerSilent);
        }
        return fail(portStatus::timeOut, "the print spooler did not answer within " + durationText(wait_.limit()),
                    PrinterTrouble::spoolerSilent);
    }

    std::string printer_;
    PortWaits waits_;
    PortWait wait_;
    std::shared_ptr<SpoolerState> state_;
    PortWorker worker_;
    std::string meetingStart_;
    std::vector<std::uint8_t> pending_;
    bool begun_ = false;
    bool finished_ = false;
    unsigned failed_ = portStatus::ok;
    std::string failure_;
    PrinterTrouble trouble_ = PrinterTrouble::none;
};

}  // namespace

std::unique_ptr<PrinterPort> makeSpoolerPort(std::string printer, PortWaits waits) {
    return std::make_unique<SpoolerPort>(std::move(printer), std::move(waits));
}

}  // namespace taxameter
