// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The host: everything the services need of the machine they run on. The
// services see only this interface; main.cpp chooses the implementation
// (the desktop's SDL2 window, or the browser page); the tests make the
// headless host.
//
// The interface is frame-shaped: the services keep the pixel plane and the
// palette in memory and hand a view of them to pump/waitForEvent, which
// present it when it changed and a display frame is due.
#include <cstdint>
#include <string>
#include <string_view>

namespace taxameter {

class PrinterPort;  // platform/printer_port.h
class SoundOutput;  // platform/sound_output.h

inline constexpr int planeWidth = 640;
inline constexpr int planeHeight = 480;
inline constexpr int versionBlockWidth = 64;
inline constexpr int versionBlocks = planeWidth / versionBlockWidth;  // a row's blocks

// What the display shows: 640 x 480 palette indices and 16 six-bit EGA
// colour numbers. `version` changes whenever the picture changes, so a host
// can tell without comparing pixels, and the rows' versions tell where.
struct FrameView {
    const std::uint8_t* pixels = nullptr;
    const std::uint8_t* palette = nullptr;
    std::uint64_t version = 0;
    // For each row, the version at which a pixel of it last changed, so
    // that a host holding the picture of some version compares only the
    // rows changed since. nullptr: not known, any row may have changed.
    const std::uint64_t* rowVersions = nullptr;
    // Finer: for each row, one version for each block of versionBlockWidth
    // pixels, so that only the blocks changed since are compared. nullptr:
    // not known, any pixel of a changed row may have changed.
    const std::uint64_t* blockVersions = nullptr;
};

// One key of the keyboard queue: code page 437 character code (0 for an
// extended key) and PC scan code.
struct HostKey {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;
    // Sent by the keyboard's autorepeat while the key is held down, not by
    // a press of its own.
    bool repeat = false;
};

struct ClockReading {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Display. openGraphics shows the 640 x 480 window; on failure it returns
    // false and says why in `whyNot`. closeGraphics returns to the terminal
    // the program was started from. writeTerminal writes code page 437 text
    // to that terminal (standard error).
    virtual bool openGraphics(std::string& whyNot) = 0;
    virtual void closeGraphics() = 0;
    virtual void writeTerminal(std::string_view cp437) = 0;
    // Writes a message of the program's own (English, ASCII) to that
    // terminal in the user's language; a host without translations writes
    // it as it is.
    virtual void writeMessage(const char* english) { writeTerminal(english); }
    // True when what writeTerminal wrote is in the user's view once the
    // graphics screen is gone (the browser page shows it); false where the
    // user may see no terminal (a window started from a desktop menu), so
    // that an error report stays in the window until a key.
    virtual bool terminalInView() const { return false; }
    // What the window's title says after the program's name (code page 437;
    // empty: the name alone), for task bars and screen readers. A host
    // without a title ignores it.
    virtual void setCaption(std::string_view cp437) { static_cast<void>(cp437); }

    // Takes host events into the keyboard queue and presents the frame when
    // it changed and a display frame is due. Never waits.
    virtual void pump(const FrameView& frame) = 0;
    // Like pump, but may sleep until an event arrives or the next display
    // frame is due. Used by every wait of the keyboard services.
    virtual void waitForEvent(const FrameView& frame) = 0;

    // Keyboard queue.
    virtual bool keyWaiting() = 0;
    virtual HostKey takeKey() = 0;  // only when keyWaiting()
    virtual void discardKeys() = 0;
    // True once per press of the break key (Ctrl+Pause).
    virtual bool takeBreak() = 0;
    // True from the moment the window was closed or SIGINT, SIGTERM or
    // SIGHUP arrived.
    virtual bool quitRequested() = 0;
    // Empty while the display works; once the connection to it is lost (its
    // server went away), what to tell the user. The services then end the
    // run with error 5, as for a display that cannot be opened.
    virtual std::string displayLost() { return {}; }

    // Local time of day with hundredths.
    virtual ClockReading timeOfDay() = 0;

    // The first parallel printer and the speaker.
    virtual PrinterPort& printerPort() = 0;
    virtual SoundOutput& sound() = 0;

    // The report of a meeting that ended without printing (the printer
    // question answered "N", or the run ended at the options), in code page
    // 437 with CR LF line ends, as it would have been printed. A host that
    // can hand it to the user another way (the page's download) does. The
    // printer port is not asked for it: opening one would reach for a
    // device, a file or a print server that the user declined.
    virtual void keepUnprintedReport(std::string_view report) { static_cast<void>(report); }
};

}  // namespace taxameter
