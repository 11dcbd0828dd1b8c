// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/errors/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace taxameter {

// Reports a broken invariant on standard error, then aborts without unwinding, so no destructors
// run.
void brokenInvariant(const char* what) {
    std::fprintf(stderr, "taxameter: internal error: %s\n", what);
    std::abort();
}

}  // namespace taxameter
