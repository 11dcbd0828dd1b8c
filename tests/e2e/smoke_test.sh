#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The built program in a real window: it starts, takes a rate and persons,
# runs, ends with Escape (the meter), a key (the results) and Escape (the
# options), and exits with status 0 without printing anything.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
start_x
start_app TAXAMETER_PRINTER="file:$E2E_DIR/report.prn"
begin_meeting
shot "$E2E_DIR/metering.png"
[[ $(identify -format '%wx%h' "$E2E_DIR/metering.png") == 640x480 ]] || fail "client area is not 640x480"
keys Escape
expect_row 14 55 "Endzeit:"
keys Return
expect_row 29 5 "<ESC> Ende                           "
keys Escape
wait_exit 10
expect_status 0
expect_quiet
[[ ! -e $E2E_DIR/report.prn ]] || fail "Escape at the options printed"
if [[ -n ${E2E_SHOTS:-} ]]; then cp "$E2E_DIR/metering.png" "$E2E_SHOTS/"; fi
echo "PASS smoke"
