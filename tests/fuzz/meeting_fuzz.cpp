// SPDX-License-Identifier: GPL-2.0-or-later
// A whole run on the headless host driven by the input, so that every phase
// and every transition (entry, meter, pause, results, options, printer
// question, report, every end) meets arbitrary input.
//
// The input: four bytes for the clock at the start (hours, minutes,
// seconds, hundredths, each taken modulo its range), one for the virtual
// time a wait takes (1 to 64 hundredths), then events, all at the current
// script time:
//   0x00-0x1F   a key of the table below (digits, the meter's and the
//               dialog's keys, editing and extended keys)
//   0xF0 c s    the key with character code c and scan code s
//   0xF1 n      the script time moves on by (n + 1) waits, up to 2,000
//               waits from the start in all
//   0xF2 lo hi  the wall clock steps by the signed 16-bit number of seconds
//   0xF3        the break key          0xF4  the window's close button
//   0xF5        the display is lost
//   0xF6 lo hi s  the printer fails from byte lo + 256 hi with status s & 7
//   0xF7 s      ending the print job reports status s & 7
//   0xF8        a failing printer byte comes with the close button, as a
//               quit request during the port's wait does
//   0xF9 k      the key k of the table, as the autorepeat of a held key
//   any other   that character, scan code 0
// When the script has run out, the window closes after a short idle time,
// so every run ends.
#include <algorithm>
#include <array>
#include <string>

#include "fuzz_input.h"
#include "meter/flow.h"
#include "platform/headless/headless.h"
#include "services/services.h"

namespace {

using taxameter::HostKey;
using Time = taxameter::HeadlessPlatform::Time;

constexpr std::array<HostKey, 32> tableKeys = {{
    {'0', 11}, {'1', 2}, {'2', 3}, {'5', 6}, {'6', 7}, {'9', 10}, {'.', 52}, {',', 51},
    {13, 28}, {27, 1}, {8, 14}, {0, 75}, {0, 77}, {0, 60}, {0, 59}, {0, 72},
    {'+', 13}, {'-', 12}, {'p', 25}, {'P', 25}, {'n', 49}, {'N', 49}, {'j', 36}, {' ', 57},
    {'E', 18}, {'e', 18}, {9, 15}, {0, 83}, {0, 71}, {0, 79}, {'3', 4}, {'7', 8},
}};

// Every wait is a pass of the meter, and passes beyond a few seconds of a
// meeting reach nothing new (the clock steps reach the minutes, hours and
// midnight): the script ends within this many waits, so that no input
// runs for seconds.
constexpr Time maxScriptWaits = 2000;

void script(taxameter::HeadlessPlatform& host, taxameter::fuzz::InputReader& input, Time step) {
    Time at = 0;
    while (!input.atEnd()) {
        const std::uint8_t op = input.byte();
        if (op < tableKeys.size()) {
            host.pressKey(at, tableKeys[op]);
            continue;
        }
        switch (op) {
            case 0xF0: {
                const std::uint8_t character = input.byte();
                host.pressKey(at, HostKey{character, input.byte()});
                break;
            }
            case 0xF1:
                at = std::min(at + (input.byte() + 1) * step, maxScriptWaits * step);
                break;
            case 0xF2: {
                const std::uint8_t low = input.byte();
                const auto seconds = static_cast<std::int16_t>(low | input.byte() << 8);
                host.stepClock(at, seconds * taxameter::HeadlessPlatform::second);
                break;
            }
            case 0xF3:
                host.pressBreak(at);
                break;
            case 0xF4:
                host.closeWindow(at);
                break;
            case 0xF5:
                host.loseDisplay(at);
                break;
            case 0xF6: {
                const std::uint8_t low = input.byte();
                host.printer.failFromByte = low + 256U * input.byte();
                host.printer.failStatus = input.byte() & 7U;
                break;
            }
            case 0xF7:
                host.printer.finishStatus = input.byte() & 7U;
                break;
            case 0xF8:
                host.printer.whileFailing = [&host] { host.closeNow(); };
                break;
            case 0xF9: {
                HostKey repeat = tableKeys[input.byte() % tableKeys.size()];
                repeat.repeat = true;
                host.pressKey(at, repeat);
                break;
            }
            default:
                host.pressKey(at, HostKey{op, 0});
                break;
        }
    }
}

bool isRunStatus(int status) {
    constexpr std::array<int, 10> statuses = {0, 5, 6, 7, 11, 14, 15, 24, 27, 57};
    return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace taxameter;
    fuzz::InputReader input(data, size);
    const int hours = input.byte() % 24;
    const int minutes = input.byte() % 60;
    const int seconds = input.byte() % 60;
    const int hundredths = input.byte() % 100;
    const Time step = 1 + input.byte() % 64;
    HeadlessPlatform host({hours, minutes, seconds, hundredths}, step);
    host.idleLimit = 2 * HeadlessPlatform::second;
    script(host, input, step);
    Services services(host);
    const int status = runMeeting(services);

    // Every end passes through the program's end: a known status, the
    // window closed, the print job ended once, and the terminal holding
    // nothing after a normal end and the report after an error.
    fuzz::require(isRunStatus(status));
    fuzz::require(!host.graphicsOpen);
    fuzz::require(host.printer.finishCalls >= 1);
    const std::string report = "Error " + std::to_string(status);
    fuzz::require(status == 0 ? host.terminal.empty() : host.terminal.find(report) != std::string::npos);
    return 0;
}
