// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/start_lines.h"

#include <cstdio>

#include "platform/common/warnings_log.h"

namespace taxameter {

void writeStartProblems(std::string& problems) {
    // Made at the first call, with or without lines: a start that has
    // nothing to say removes the last start's log.
    static WarningsLog log;
    if (problems.empty()) return;
    std::fputs(problems.c_str(), stderr);
    std::fflush(stderr);
    log.keep(problems);
    problems.clear();
}

}  // namespace taxameter
