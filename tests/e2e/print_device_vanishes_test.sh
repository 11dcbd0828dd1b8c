#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A printer device that goes away in the middle of the report (a FIFO whose
# reader takes the first bytes and leaves): the program ends with error 57
# and its line, and the bytes that reached the printer are the report's
# beginning, unchanged.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/report.sh"
start_x
fifo=$E2E_DIR/lp
mkfifo "$fifo"
sent=100
python3 "$(dirname "$0")/vanishing_printer.py" "$fifo" "$sent" "$E2E_DIR/received.prn" "$E2E_DIR/ready" &
printer_pid=$!
trap 'kill "$printer_pid" 2>/dev/null || true; e2e_cleanup' EXIT
for _ in $(seq 100); do [[ -e $E2E_DIR/ready ]] && break; sleep 0.05; done
[[ -e $E2E_DIR/ready ]] || fail "the printer did not start"

start_app TAXAMETER_PRINTER="$fifo"
run_printing_meeting 1
expect_error_screen 57
keys space
wait_exit 20
expect_status 57
grep -Eq '^Error 57 at pgm-ctr: [0-9]+$' "$E2E_DIR/stderr" || fail "no error 57 line: $(cat "$E2E_DIR/stderr")"
wait "$printer_pid" || fail "the printer script failed"
# The first 100 bytes hold no time and no figure.
# (Through a file: head leaving a pipe early would fail the pipeline.)
expected_report 00:00:00 00:00:00 1 >"$E2E_DIR/full.prn"
head -c "$sent" "$E2E_DIR/full.prn" >"$E2E_DIR/expected.prn"
cmp "$E2E_DIR/received.prn" "$E2E_DIR/expected.prn" || fail "the printer got other bytes: $(od -c "$E2E_DIR/received.prn" | head)"
echo "PASS print_device_vanishes"
