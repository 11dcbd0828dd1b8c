// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/win32_platform.h"

#include <chrono>
#include <string>
#include <utility>

#include "platform/common/host_settings.h"
#include "platform/printing/windows/windows_ports.h"
#include "platform/windows/end_requests.h"
#include "platform/windows/gdi_presenter.h"
#include "platform/windows/waveout_sound.h"
#include "platform/windows/win32_window.h"
#include "platform/windows/windows_settings.h"

namespace taxameter {

namespace {

// The Windows host's printer: the setting parsed once, checked at start
// (a spooler that does not answer within 2 s is named), and its port made
// at the first need.
class WindowsPrinter final : public HostPrinter {
public:
    // The setting is parsed here, once; settings.printer may be unset, which is passed on as a
    // null pointer.
    explicit WindowsPrinter(const HostSettings& settings)
        : setting_(windowsPrinterSetting(settings.printer ? settings.printer->value.c_str() : nullptr)) {}

    // The check has waits of its own: the 2 s limit holds here only, while port() leaves
    // serverTimeOut at its default. A request to end is polled meanwhile.
    std::string settingProblem() override {
        PortWaits waits;
        waits.serverTimeOut = std::chrono::milliseconds{2000};
        waits.quitRequested = [] { return endRequested(); };
        return windowsPrinterSettingProblem(setting_, std::move(waits));
    }

    // The first call makes the port and keeps it in port_, so later calls return the same one.
    PrinterPort& port(const std::function<bool()>& keepAlive) override {
        if (!port_) {
            PortWaits waits;
            waits.quitRequested = keepAlive;
            port_ = openWindowsPrinterPort(setting_, std::move(waits));
        }
        return *port_;
    }

private:
    WindowsPrinterSetting setting_;
    std::unique_ptr<PrinterPort> port_;
};

}  // namespace

// The order of the members matters: the window holds references to input and presenter, and the
// printer reads the settings while it is constructed. Destruction runs backwards, so the window
// can still detach the presenter when it closes.
struct Win32Parts {
    HostSettings settings = windowsHostSettings();
    HostInput input;
    GdiPresenter presenter;
    Win32Window window{input, presenter};
    WaveOutSound audio;
    WindowsPrinter printer{settings};
};

Win32PartsOwner::Win32PartsOwner() : parts(std::make_unique<Win32Parts>()) {}

// Defaulted here because unique_ptr can delete Win32Parts only where the type is complete.
Win32PartsOwner::~Win32PartsOwner() = default;

// The window is passed twice, as window system and as event source.
Win32Platform::Win32Platform()
    : HostLoop(HostParts{parts->input, parts->window, parts->window, parts->presenter, parts->audio, parts->printer},
               parts->settings) {}

}  // namespace taxameter
