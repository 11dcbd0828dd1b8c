// SPDX-License-Identifier: GPL-2.0-or-later
// taxameter: the meeting-cost meter. One process makes one run.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "command_line.h"
#include "meter/flow.h"
#include "platform/common/messages.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_platform.h"
#elif defined(_WIN32)
#include "platform/windows/standard_streams.h"
#include "platform/windows/win32_platform.h"
#else
#include "platform/desktop/sdl_platform.h"
#endif
#include "services/program_end/program_end.h"
#include "services/services.h"

// The service state of a run and the host live on the heap: the screen's
// pixel plane alone is 300 kB, more than a small stack (ulimit -s) holds.
int main(int argc, char** argv) {
#ifdef _WIN32
    taxameter::prepareStandardStreams();
#endif
    taxameter::chooseMessageLanguage();
    if (const auto status = taxameter::answerCommandLine(argc, argv)) {
        return *status;
    }
    if (const auto failure = taxameter::startUpChecks()) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return 1;
    }
#ifdef __EMSCRIPTEN__
    int status = 0;
    {
        // The page has no thread for the tone player; the host ticks it.
        taxameter::WebPlatform host;
        const auto services = std::make_unique<taxameter::Services>(host);
        host.tickPlayerWith([&services] { taxameter::tonePlayerTick(services->tones); });
        status = taxameter::runMeeting(*services);
    }
    // A main that has slept returns to nobody: the page learns of the end
    // only through exit.
    std::exit(status);
#elif defined(_WIN32)
    const auto host = std::make_unique<taxameter::Win32Platform>();
    const auto services = std::make_unique<taxameter::Services>(*host);
    return taxameter::runMeeting(*services);
#else
    const auto host = std::make_unique<taxameter::SdlPlatform>();
    const auto services = std::make_unique<taxameter::Services>(*host);
    return taxameter::runMeeting(*services);
#endif
}
