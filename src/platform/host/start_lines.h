// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the settings say wrong is said at start, so that it can be mended
// before the meeting: on standard error, and kept for a user who has no
// terminal to read it on (warnings_log.h).
#include <string>

namespace taxameter {

// Writes the lines (UTF-8, each ending in a newline) and empties them.
void writeStartProblems(std::string& problems);

}  // namespace taxameter
