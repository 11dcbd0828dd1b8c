#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build and a spooler that stops answering (Wine's spooler
# waits on a cupsd stopped with SIGSTOP when the printer question shows).
# Wine's spooler hands the job to CUPS only when it ends, which the program
# does before its window goes: the window's close button ends the run
# within 2 s through its normal end, status 0 and nothing on standard
# error; left alone, the run shows error 24 within 10 s, after a line
# naming the printer, and ends with it after a key. Under openbox, as Wine
# takes 2 s to close a window that no window manager has withdrawn.
source "$(dirname "$0")/lib.sh"
e2e_wine || { echo "SKIP: the Windows build only"; exit 77; }
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/report.sh"
source "$(dirname "$0")/cups_server.sh"
start_cupsd
start_x
openbox >"$E2E_DIR/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null || true; stop_cupsd; e2e_cleanup' EXIT
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
unset TAXAMETER_PRINTER LPDEST PRINTER

print_to_stopped_spooler() {
    kill -CONT "$E2E_CUPSD_PID"
    start_app HOME="$E2E_DIR" CUPS_SERVERROOT="$E2E_DIR" CUPS_SERVER="$CUPS_SOCKET" TAXAMETER_PRINTER="printer:$CUPS_QUEUE"
    reach_printer_question 1
    kill -STOP "$E2E_CUPSD_PID"
    type_text j
    sleep 1
    kill -0 "$E2E_APP_PID" 2>/dev/null || fail "the program did not wait for the stopped spooler"
    xdotool search --onlyvisible --name '^Sitzungstaxameter' 2>/dev/null | grep -qx "$WID" ||
        fail "the window went before the spooler had the job"
}

print_to_stopped_spooler
python3 "$(dirname "$0")/close_window.py" "$WID"
wait_exit 2
expect_status 0
expect_quiet

print_to_stopped_spooler
# The server goes on in any case, or stopping it at the end would hang.
(sleep 15; kill -CONT "$E2E_CUPSD_PID" 2>/dev/null) &
E2E_SCREEN_WAIT=9 expect_error_screen 24
keys space
wait_exit 2
expect_status 24
lines_are "$E2E_DIR/stderr" "taxameter: Printing failed: the Windows print spooler does not answer\." \
    "taxameter: printer printer:$CUPS_QUEUE: the print spooler did not answer within 5 s" \
    "Error 24 at pgm-ctr: [0-9]+" || fail "expected the spooler line and error 24, got: $(cat "$E2E_DIR/stderr")"
kill -CONT "$E2E_CUPSD_PID"
echo "PASS windows print spooler stalled"
