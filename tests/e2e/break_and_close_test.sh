#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Two ways out at once: Ctrl+Pause (the break key) while the meter runs, and
# the window's close button while the meter is paused. Both end the program
# cleanly, with status 0, nothing on standard error and nothing printed.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
start_x

# metering: a meeting that has started and shows its start time.
metering() {
    start_app TAXAMETER_PRINTER="file:$E2E_DIR/report.prn"
    begin_meeting
}

metering
keys ctrl+Pause
wait_exit 10
expect_status 0
expect_quiet

metering
keys p
sleep 0.5
python3 "$(dirname "$0")/close_window.py" "$WID"
wait_exit 10
expect_status 0
expect_quiet
[[ ! -e $E2E_DIR/report.prn ]] || fail "something was printed"
echo "PASS break and close"
