#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The report to a file: TAXAMETER_PRINTER=file:PATH gets the report's exact
# code page 437 bytes, CR LF and the line character 196 included, on a
# clock sped up ten times.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/report.sh"
start_x
FAKE_START="2026-12-22 09:00:00" FAKE_SPEED=x10 start_app TAXAMETER_PRINTER="file:$E2E_DIR/report.prn"
run_printing_meeting
wait_exit 20
expect_status 0
[[ ! -s $E2E_DIR/stderr ]] || fail "unexpected output: $(cat "$E2E_DIR/stderr")"
result=0
check_report "$E2E_DIR/report.prn" || result=$?
((result == 0)) && echo "PASS print_file"
exit "$result"
