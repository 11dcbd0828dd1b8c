// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/desktop/sdl_platform.h"

#include <string>
#include <utility>

#include "platform/common/host_settings.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/sdl_display.h"
#include "platform/desktop/sdl_events.h"
#include "platform/desktop/sdl_presenter.h"
#include "platform/desktop/sdl_window.h"
#include "platform/printing/posix/printer_ports.h"

namespace taxameter {

namespace {

// The Linux host's printer: the setting parsed once, checked at start, and
// its port made at the first need.
class PosixPrinter final : public HostPrinter {
public:
    // With no printer configured the parser gets a null pointer, not an empty string.
    explicit PosixPrinter(const HostSettings& settings)
        : setting_(parsePrinterSetting(settings.printer ? settings.printer->value.c_str() : nullptr)) {}

    std::string settingProblem() override { return printerSettingProblem(setting_); }

    // Only the call that makes the port uses `keepAlive`; later calls return the same port and
    // ignore theirs. The port stays owned here, so the reference lasts no longer than this object.
    PrinterPort& port(const std::function<bool()>& keepAlive) override {
        if (!port_) {
            PortWaits waits;
            waits.quitRequested = keepAlive;
            port_ = openPrinterPort(setting_, std::move(waits));
        }
        return *port_;
    }

private:
    PrinterSetting setting_;
    std::unique_ptr<PrinterPort> port_;
};

}  // namespace

// Members are built in the order declared and destroyed in reverse: `display` and `input` must
// stand before the parts that take them, `presenter` before `window`, `window` before `events`,
// and `settings` before `printer`.
struct SdlParts {
    HostSettings settings = hostSettings();
    HostInput input;
    SdlDisplay display;
    SdlPresenter presenter{display};
    SdlWindow window{display, input, presenter};
    SdlEvents events{display, input, window};
    SdlAudio audio;
    PosixPrinter printer{settings};
};

SdlPartsOwner::SdlPartsOwner() : parts(std::make_unique<SdlParts>()) {}

// Defaulted here, where SdlParts is complete; the header only declares it, and unique_ptr cannot
// delete an incomplete type.
SdlPartsOwner::~SdlPartsOwner() = default;

// `parts` can be used here because SdlPartsOwner is the first base, so it is constructed before
// HostLoop.
SdlPlatform::SdlPlatform()
    : HostLoop(HostParts{parts->input, parts->window, parts->events, parts->presenter, parts->audio, parts->printer},
               parts->settings) {}

}  // namespace taxameter
