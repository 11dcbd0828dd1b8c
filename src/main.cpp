// taxameter: the meeting-cost meter. One process makes one run.
#include <cstdio>
#include <cstring>

#include "meter/flow.h"
#include "platform/sdl_platform.h"
#include "services/errors/program_end.h"
#include "services/services.h"

namespace {

constexpr const char* usage = "usage: taxameter [--help | --version]\n";

constexpr const char* help =
    "usage: taxameter [--help | --version]\n"
    "\n"
    "Sitzungstaxameter: shows what a meeting costs while it runs.\n"
    "Type the hourly rate per person and the number of persons; then\n"
    "  + / -    one person more / less\n"
    "  p        pause until the next key\n"
    "  Escape   end of the meeting: results, then F2 to print or Escape to end\n"
    "  Ctrl+Pause or SIGINT ends at once; Alt+Enter toggles full screen.\n"
    "\n"
    "Settings:\n"
    "  TAXAMETER_PRINTER     unset: the default CUPS destination; cups:NAME;\n"
    "                        file:PATH (bytes appended); or a device path\n"
    "  TAXAMETER_SCALE       window scale 1..8\n"
    "  TAXAMETER_FULLSCREEN  1: start in full screen\n"
    "\n"
    "Exit status: 0 normal end, break key or closed window; the error number\n"
    "after a run-time error; 1 when a start-up check fails; 2 for bad arguments.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(help, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("taxameter %s\n", TAXAMETER_VERSION);
        return 0;
    }
    if (argc > 1) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (const auto failure = taxameter::startUpChecks()) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return 1;
    }
    taxameter::SdlPlatform host;
    taxameter::Services services(host);
    return taxameter::runMeeting(services);
}
