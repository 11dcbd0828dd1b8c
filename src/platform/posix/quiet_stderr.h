// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Standard error is for the program's own messages. The libraries behind
// SDL write their complaints there themselves (ALSA without a sound card,
// the Wayland client without XDG_RUNTIME_DIR); while one of those calls
// runs, standard error points to /dev/null.
namespace taxameter {

class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace taxameter
