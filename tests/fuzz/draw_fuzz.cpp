// runDrawCommands on any bytes, on the graphics screen of a headless run.
// Two text variables can be referenced as sub-pictures: index 0 holds the
// command string itself (so it can nest until the depth limit), index 1 a
// small frame; the pen and the colours carry over between the two
// interpretations of each input, as they do between the meter's strings.
#include "fuzz_input.h"
#include "platform/headless.h"
#include "services/draw/draw.h"
#include "services/screen/screen.h"
#include "services/services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace taxameter;
    HeadlessPlatform host;
    Services services(host);
    selectScreenMode(services, 12);
    const Text commands(reinterpret_cast<const char*>(data), size);
    const Text frame = "bm4,4 c12 r631 c0 d55 l631 c12 u55";
    makeSubPictureRef(services.draw, commands);
    makeSubPictureRef(services.draw, frame);
    for (int pass = 0; pass < 2; ++pass) {
        fuzz::resultOrRaisedError([&] { runDrawCommands(services.screen, services.draw, commands); });
        fuzz::require(services.draw.drawScale >= 1 && services.draw.drawScale <= 255);
        fuzz::require(services.screen.drawColour < 16);
    }
    return 0;
}
