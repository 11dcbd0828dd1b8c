// SPDX-License-Identifier: GPL-2.0-or-later
// runDrawCommands on any bytes, on the graphics screen of a headless run.
// The input up to its first byte 255 is the command string; what follows is
// the text of a variable that it can draw as a sub-picture. Two more
// variables are fixed: a frame of the meter's kind, and a picture that
// draws itself again, so that nesting runs into its limit without repeating
// the input's own work at every level. The pen, the colours and the scale
// carry over between the two interpretations of each input, as they do
// between the meter's strings.
#include "fuzz_input.h"
#include "platform/headless/headless.h"
#include "services/draw/draw.h"
#include "services/screen/screen.h"
#include "services/services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace taxameter;
    HeadlessPlatform host;
    Services services(host);
    selectScreenMode(services, 12);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\xff');
    const Text commands(input.substr(0, split));
    newTextVariable(services.draw) = "bm4,4 c12 r631 c0 d55 l631 c12 u55";
    Text& selfReference = newTextVariable(services.draw);
    selfReference = "r1x" + makeSubPictureRef(services.draw, selfReference);
    newTextVariable(services.draw) = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    for (int pass = 0; pass < 2; ++pass) {
        fuzz::resultOrRaisedError([&] { runDrawCommands(services.screen, services.draw, commands); });
        fuzz::require(services.screen.drawScale >= 1 && services.screen.drawScale <= 255);
        fuzz::require(services.screen.drawColour < 16);
    }
    return 0;
}
