// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The standard streams of a program built for the GUI subsystem: Windows
// gives it no console, so started from a console its --help, --version and
// error reports would go nowhere. Called first in main.
namespace taxameter {

// Standard output and error reach the console the program was started
// from, if they are not redirected already (then they stay as they are),
// and write bytes as they are: no CR before each LF, as on Linux. The
// console, if there is one, reads UTF-8.
void prepareStandardStreams();

}  // namespace taxameter
