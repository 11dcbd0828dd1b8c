// SPDX-License-Identifier: GPL-2.0-or-later
// enterNumber fed any keys on the graphics screen of a headless run. The
// input gives the flags, the cursor's cell, a prompt and then the keys, two
// bytes each (character code, scan code), keys with the top bit of the scan code
// set come one wait after the key before, the others at once; the pair 0, 255 stands for the break key and 0, 254 for closing
// the window. When the keys run out the window closes after a short idle
// time, so every run ends.
#include <cmath>

#include "fuzz_input.h"
#include "platform/headless/headless.h"
#include "services/keyboard/keyboard.h"
#include "services/screen/screen.h"
#include "services/services.h"

namespace {

constexpr taxameter::HeadlessPlatform::Time step = 2;

void scriptKeys(taxameter::HeadlessPlatform& host, taxameter::fuzz::InputReader& input) {
    taxameter::HeadlessPlatform::Time at = 0;
    while (!input.atEnd()) {
        const std::uint8_t character = input.byte();
        const std::uint8_t scan = input.byte();
        if ((scan & 0x80) != 0) at += step;
        if (character == 0 && scan == 255) {
            host.pressBreak(at);
        } else if (character == 0 && scan == 254) {
            host.closeWindow(at);
        } else {
            host.pressKey(at, taxameter::HostKey{character, scan});
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace taxameter;
    fuzz::InputReader input(data, size);
    HeadlessPlatform host({9, 0, 0, 0}, step);
    host.idleLimit = 10 * step;
    Services services(host);
    selectScreenMode(services, 12);

    const std::uint8_t flags = input.byte();
    const int row = 1 + input.byte() % graphicsRows;
    const int column = 1 + input.byte() % textColumns;
    const std::string_view prompt = input.text(input.byte() % 100);
    scriptKeys(host, input);
    moveCursor(services.screen, row, column);
    try {
        fuzz::resultOrRaisedError([&] {
            const std::optional<std::string_view> shown =
                (flags & 1) != 0 ? std::optional<std::string_view>(prompt) : std::nullopt;
            const Extended value = enterNumber(services, shown, (flags & 2) != 0, (flags & 4) != 0);
            fuzz::require(isFinite(value));
            fuzz::require(services.keyboard.entry.text.size() <= maxEntryLength);
            fuzz::require(services.screen.cursorRow >= 1 && services.screen.cursorRow <= graphicsRows);
            fuzz::require(services.screen.cursorColumn >= 1 && services.screen.cursorColumn <= textColumns);
        });
    } catch (const NormalEnd&) {
    }
    return 0;
}
