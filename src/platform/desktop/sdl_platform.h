// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The desktop host: an SDL2 window for the graphics screen, the terminal for
// the text display, the local clock, signals, the configured printer and the
// sound device.
#include <cstdint>
#include <memory>

#include "platform/platform.h"

namespace taxameter {

class SdlPlatform final : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool openGraphics(std::string& whyNot) override;
    void closeGraphics() override;
    void writeTerminal(std::string_view cp437) override;
    void writeMessage(const char* english) override;
    void setCaption(std::string_view cp437) override;
    void pump(const FrameView& frame) override;
    void waitForEvent(const FrameView& frame) override;
    bool keyWaiting() override;
    HostKey takeKey() override;
    void discardKeys() override;
    bool takeBreak() override;
    bool quitRequested() override;
    std::string displayLost() override;
    ClockReading timeOfDay() override;
    PrinterPort& printerPort() override;
    SoundOutput& sound() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace taxameter
