// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The start's warnings (the settings file's lines, a printer setting that
// cannot work) for a user who started the meter from the desktop's menu,
// where standard error goes nowhere anyone reads: where standard error is
// no terminal, what is said there at start is also kept in
//   $XDG_STATE_HOME/taxameter/warnings.log  (~/.local/state/taxameter/...)
//   %LOCALAPPDATA%\taxameter\warnings.log    (Windows: stderr no console)
// written anew by each such start and removed by one that has nothing to
// say, so that it always tells of the last start. The meter's screens are
// unchanged, and nothing here waits: a log that cannot be written (a
// read-only home, a FIFO in its place) is left out, as no one would read
// the line that said so.
#include <string>
#include <string_view>

namespace taxameter {

// The log's path on a POSIX system: XDG_STATE_HOME's (when absolute), else
// HOME's .local/state; empty when neither is set.
//   ("/s", "/home/u") -> "/s/taxameter/warnings.log"
//   (nullptr, "/home/u") -> "/home/u/.local/state/taxameter/warnings.log"
std::string warningsLogPath(const char* xdgStateHome, const char* home);

class WarningsLog {
public:
    // Active when standard error is no terminal; the last start's log is
    // removed then.
    WarningsLog();
    // The lines, appended to the log when it is active.
    void keep(std::string_view lines);

private:
    std::string path_;
};

}  // namespace taxameter
