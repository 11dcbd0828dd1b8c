#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# CPU of the page in a real browser: Debian's chromium with a window (not
# headless) in a private Xvfb, every thread of every process of the browser
# counted (from the scheduler, in nanoseconds), in each round first showing
# an empty page, then the meter metering, then paused, with the page's
# timer wake-ups a second; with BASELINE_PAGE set to another build's
# taxameter.html, that one too, in the same rounds. The pages lay out in the
# browser's own window (WINDOW=WIDTHxHEIGHT, 1280x1024 unless given), not in
# an emulated viewport, so that what is drawn is what the window shows.
#   scripts/build web && [ROUNDS=5] [WINDOW=800x600] bench/measure_page.sh [SECONDS [PASS_MS]]
# SECONDS per figure (default 30), ROUNDS rounds (default 1); PASS_MS, when
# given, replaces the page's 1000/60 ms between passes on its frame grid,
# for comparing pacings. Prints one line per figure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export E2E_BIN=${E2E_BIN:-none}
source "$root/tests/e2e/lib.sh"
start_x
node "$root/bench/measure_page.mjs" "${1:-30}" "${2:-}"
