// SPDX-License-Identifier: GPL-2.0-or-later
// The printer as a Windows file handle: a file (file:PATH) or a path given
// bare, which is a device such as LPT1: or \\.\COM1, or an existing regular
// file. Opening and every write run on the port's worker, so a device that
// stops taking bytes (offline, switched off) is a time-out after the byte
// time-out, and the close button still ends the run meanwhile.
#include <windows.h>

#include <memory>
#include <string>

#include "platform/win32/wide_text.h"
#include "platform/printing/port_wait.h"
#include "platform/printing/windows/port_worker.h"
#include "platform/printing/windows/windows_ports.h"

namespace taxameter {

namespace {

enum class OpenAs { file, existingPath };

// What the worker's calls touch; shared, as a call left behind outlives
// the port.
struct HandleState {
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = 0;
    bool ok = false;
};

class HandlePort final : public PrinterPort {
public:
    HandlePort(std::string path, OpenAs openAs, PortWaits waits)
        : path_(std::move(path)),
          name_(openAs == OpenAs::file ? "file:" + path_ : path_),
          openAs_(openAs),
          waits_(std::move(waits)),
          wait_(waits_),
          state_(std::make_shared<HandleState>()) {}
    ~HandlePort() override { finish(); }
    HandlePort(const HandlePort&) = delete;
    HandlePort& operator=(const HandlePort&) = delete;

    unsigned sendByte(std::uint8_t byte) override {
        if (failed_ != portStatus::ok) return failed_;
        if (!opened_ && !open()) return failed_;
        wait_.begin(waits_.byteTimeOut);
        const auto state = state_;
        if (!worker_.run(
                [state, byte] {
                    DWORD written = 0;
                    state->ok = WriteFile(state->handle, &byte, 1, &written, nullptr) && written == 1;
                    state->error = state->ok ? 0 : GetLastError();
                },
                wait_)) {
            return fail(portStatus::timeOut, "took no byte for " + durationText(wait_.limit()),
                        PrinterTrouble::noByteTaken);
        }
        if (!state_->ok) return failWithSystemError();
        return portStatus::ok;
    }

    unsigned finish() override {
        if (!opened_) return portStatus::ok;
        opened_ = false;
        if (failed_ == portStatus::timeOut) return portStatus::ok;  // the handle is the stuck call's
        wait_.begin(waits_.byteTimeOut);
        const auto state = state_;
        const bool done = worker_.run(
            [state] {
                state->ok = CloseHandle(state->handle) != 0;
                state->error = state->ok ? 0 : GetLastError();
                state->handle = INVALID_HANDLE_VALUE;
            },
            wait_);
        if (!done) {
            return fail(portStatus::timeOut, "did not close within " + durationText(wait_.limit()),
                        PrinterTrouble::noByteTaken);
        }
        if (!state_->ok) return failWithSystemError();
        return portStatus::ok;
    }

    std::string failure() const override { return failure_; }
    PrinterTrouble trouble() const override { return trouble_; }

private:
    unsigned fail(unsigned status, const std::string& reason, PrinterTrouble trouble) {
        failed_ = status;
        trouble_ = trouble;
        failure_ = portFailure(name_, reason);
        return status;
    }

    unsigned failWithSystemError() {
        return fail(portStatus::ioError, systemErrorText(state_->error), troubleOfSystemError(state_->error));
    }

    // file: creates and appends. A bare path opens only what is there: a
    // device is written as it is, a regular file appended to.
    bool open() {
        wait_.begin(waits_.byteTimeOut);
        const auto state = state_;
        const std::wstring path = wideOfUtf8(path_);
        const DWORD disposition = openAs_ == OpenAs::file ? OPEN_ALWAYS : OPEN_EXISTING;
        const bool done = worker_.run(
            [state, path, disposition] {
                state->handle = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
                state->ok = state->handle != INVALID_HANDLE_VALUE;
                state->error = state->ok ? 0 : GetLastError();
                if (state->ok && GetFileType(state->handle) == FILE_TYPE_DISK) {
                    LARGE_INTEGER end{};
                    SetFilePointerEx(state->handle, end, nullptr, FILE_END);
                }
            },
            wait_);
        if (!done) {
            fail(portStatus::timeOut, "did not open within " + durationText(wait_.limit()), PrinterTrouble::busy);
            return false;
        }
        if (!state_->ok) {
            failWithSystemError();
            return false;
        }
        opened_ = true;
        return true;
    }

    std::string path_;
    std::string name_;
    OpenAs openAs_;
    PortWaits waits_;
    PortWait wait_;
    std::shared_ptr<HandleState> state_;
    PortWorker worker_;
    bool opened_ = false;
    unsigned failed_ = portStatus::ok;
    std::string failure_;
    PrinterTrouble trouble_ = PrinterTrouble::none;
};

}  // namespace

std::unique_ptr<PrinterPort> makeFilePort(std::string path, PortWaits waits) {
    return std::make_unique<HandlePort>(std::move(path), OpenAs::file, std::move(waits));
}

std::unique_ptr<PrinterPort> makeDevicePort(std::string path, PortWaits waits) {
    return std::make_unique<HandlePort>(std::move(path), OpenAs::existingPath, std::move(waits));
}

}  // namespace taxameter
