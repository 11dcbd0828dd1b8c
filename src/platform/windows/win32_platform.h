// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Windows host: a Win32 window for the graphics screen, standard error
// for the text display, the local clock, the console's and the session's
// requests to end, the configured printer and waveOut for the speaker.
#include <memory>

#include "platform/platform.h"

namespace taxameter {

class Win32Platform final : public Platform {
public:
    Win32Platform();
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    bool openGraphics(std::string& whyNot) override;
    void closeGraphics() override;
    void writeTerminal(std::string_view cp437) override;
    void setCaption(std::string_view cp437) override;
    void pump(const FrameView& frame) override;
    void waitForEvent(const FrameView& frame) override;
    bool keyWaiting() override;
    HostKey takeKey() override;
    void discardKeys() override;
    bool takeBreak() override;
    bool quitRequested() override;
    ClockReading timeOfDay() override;
    PrinterPort& printerPort() override;
    SoundOutput& sound() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace taxameter
