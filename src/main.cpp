// taxameter: the meeting-cost meter. One process makes one run.
#include <cstdio>

#include "command_line.h"
#include "meter/flow.h"
#include "platform/sdl_platform.h"
#include "services/errors/program_end.h"
#include "services/services.h"

int main(int argc, char** argv) {
    if (const auto status = taxameter::answerCommandLine(argc, argv)) {
        return *status;
    }
    if (const auto failure = taxameter::startUpChecks()) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return 1;
    }
    taxameter::SdlPlatform host;
    taxameter::Services services(host);
    return taxameter::runMeeting(services);
}
