#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A print server that stops answering (cupsd stopped with SIGSTOP when the
# printer question shows): SIGTERM and the window's close button end the
# run within 2 s through its normal end, status 0 and nothing on standard
# error; left alone, the run shows error 24 within 10 s, after a line
# naming the server, and ends with it after a key.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/report.sh"
source "$(dirname "$0")/cups_server.sh"
start_cupsd
start_x
unset TAXAMETER_PRINTER LPDEST PRINTER

# print_to_stopped_server: the meeting up to the question, the server
# stopped, "j": the program now waits for the server.
print_to_stopped_server() {
    kill -CONT "$E2E_CUPSD_PID"
    start_app HOME="$E2E_DIR" CUPS_SERVERROOT="$E2E_DIR" CUPS_SERVER="$CUPS_SOCKET" TAXAMETER_PRINTER="cups:$CUPS_QUEUE"
    reach_printer_question 1
    kill -STOP "$E2E_CUPSD_PID"
    type_text j
    sleep 1
    kill -0 "$E2E_APP_PID" 2>/dev/null || fail "the program did not wait for the stopped server"
}

print_to_stopped_server
kill -TERM "$E2E_APP_PID"
wait_exit 2
expect_status 0
expect_quiet

print_to_stopped_server
python3 "$(dirname "$0")/close_window.py" "$WID"
wait_exit 2
expect_status 0
expect_quiet

print_to_stopped_server
E2E_SCREEN_WAIT=9 expect_error_screen 24
keys space
wait_exit 2
expect_status 24
lines_are "$E2E_DIR/stderr" "taxameter: Printing failed: the CUPS print service does not answer or is not running\." \
    "taxameter: printer cups:$CUPS_QUEUE: the server $CUPS_SOCKET did not answer Create-Job within 5 s" \
    "Error 24 at pgm-ctr: [0-9]+" || fail "expected the server line and error 24, got: $(cat "$E2E_DIR/stderr")"
echo "PASS print_cups_stalled"
