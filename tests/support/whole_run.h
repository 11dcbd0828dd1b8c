// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Whole runs of the meter on the headless host.
#include <string>

#include "meter/meter_state.h"
#include "platform/headless/headless.h"
#include "services/services.h"

namespace taxameter::testing {

using Time = HeadlessPlatform::Time;
// To the nearest hundredth: 2.3 s is 230, not the 229 that cutting 229.99... gives.
inline constexpr Time seconds(double s) { return static_cast<Time>(s * 100 + (s < 0 ? -0.5 : 0.5)); }
static_assert(seconds(2.3) == 230 && seconds(-0.29) == -29);

inline HostKey key(char c) { return HostKey{static_cast<std::uint8_t>(c), 0}; }
inline const HostKey enterKey{13, 28};
inline const HostKey escapeKey{27, 1};
inline const HostKey f2Key{0, 60};

// A host and the services of one run, the graphics screen selected by the
// screen service as start-up selects it: what the service tests work on.
struct GraphicsRun {
    explicit GraphicsRun(ClockReading start = {9, 0, 0, 0}, Time step = 2);
    HeadlessPlatform host;
    Services services;
};

// A host, the services and the meter of one whole run.
struct WholeRun {
    explicit WholeRun(ClockReading start = {9, 0, 0, 0}, Time step = 2)
        : host(start, step), services(host), meter(services) {}
    HeadlessPlatform host;
    Services services;
    Meter meter;
    int status = -1;

    // Types a line and Enter at `at`.
    void typeLine(Time at, const std::string& text);
    // Answers the rate and persons questions and presses the key that starts
    // the meter, all at `at`.
    void answerDialog(Time at, const std::string& rate, const std::string& persons);
    // Escape ends the meter at `at`; a key a second later acknowledges the
    // results; Escape at the options a second after that ends the run.
    void endWithoutPrinting(Time at);
    // Runs the whole meeting; returns the exit status.
    int run();
};

// The text of one row of the text grid as far as it can be read back from
// the pixels: each cell is compared with every glyph in the given colour on
// the cell's own background (0). Unknown cells read as '?'.
std::string rowText(const ScreenState& screen, int row, int firstColumn, int columns);

// The last picture the host presented, as a screen to read rows from.
ScreenState presentedScreen(const HeadlessPlatform& host);

}  // namespace taxameter::testing
