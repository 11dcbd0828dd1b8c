// SPDX-License-Identifier: GPL-2.0-or-later
// The command line: --help and --version, and the errors of anything else.
#pragma once

#include <optional>

namespace taxameter {

// Answers the arguments. Without arguments the meter runs: nothing. Otherwise
// the exit status: 0 after --help or --version, 1 when that answer could not
// be written to standard output, 2 for an unknown argument (named on
// standard error, with a pointer to --help).
std::optional<int> answerCommandLine(int argc, char** argv);

}  // namespace taxameter
