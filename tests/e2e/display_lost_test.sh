#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The X server goes away mid-meeting (Xvfb killed): the program ends through
# its own error path, with one line saying that the display was lost, the
# report of error 5 and status 5; not Xlib's abort with status 1.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
start_x
start_app TAXAMETER_PRINTER="file:$E2E_DIR/report.prn"
begin_meeting 69.50 1
sleep 1
kill -KILL "$E2E_XVFB_PID"
wait "$E2E_XVFB_PID" 2>/dev/null || true
E2E_XVFB_PID=
expect_display_lost "$DISPLAY"
[[ ! -e $E2E_DIR/report.prn ]] || fail "something was printed"
echo "PASS display_lost"
