// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The title of a spooled job, the same on every print server.
#include <ctime>
#include <string>
#include <string_view>

namespace taxameter {

// The title of the job of a meeting that began at `startTime` (HH:MM:SS,
// local time) and is printed at `now`:
//   "09:00:01" on 22.12.2026 at 10:00      -> "Sitzungstaxameter 22.12.2026 09:00:01"
//   "23:50:00" on 01.01.2027 at 00:10      -> "Sitzungstaxameter 31.12.2026 23:50:00"
//   ""                                     -> "Sitzungstaxameter"
std::string printJobTitle(std::string_view startTime, std::time_t now);

}  // namespace taxameter
