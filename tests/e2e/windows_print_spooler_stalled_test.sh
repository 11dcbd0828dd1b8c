#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build and a spooler that stops answering (Wine's spooler
# waits on a cupsd stopped with SIGSTOP when the printer question shows):
# the run shows error 24 within 10 s, after a line naming the printer, and
# ends with it after a key. Wine's spooler keeps the job in a local file
# until it ends, so the wait comes only at the program's end, once the
# window has gone (the window's close button cannot be tried here).
source "$(dirname "$0")/lib.sh"
e2e_wine || { echo "SKIP: the Windows build only"; exit 77; }
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/report.sh"
source "$(dirname "$0")/cups_server.sh"
start_cupsd
start_x
unset TAXAMETER_PRINTER LPDEST PRINTER

print_to_stopped_spooler() {
    kill -CONT "$E2E_CUPSD_PID"
    start_app HOME="$E2E_DIR" CUPS_SERVERROOT="$E2E_DIR" CUPS_SERVER="$CUPS_SOCKET" TAXAMETER_PRINTER="printer:$CUPS_QUEUE"
    reach_printer_question 1
    kill -STOP "$E2E_CUPSD_PID"
    type_text j
    sleep 1
    kill -0 "$E2E_APP_PID" 2>/dev/null || fail "the program did not wait for the stopped spooler"
    # The server goes on in any case, or stopping it at the end would hang.
    (sleep 15; kill -CONT "$E2E_CUPSD_PID" 2>/dev/null) &
}

print_to_stopped_spooler
# The error screen is a window of its own, once the meter's has gone.
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Sitzungstaxameter' 2>/dev/null | grep -qx "$WID" || break
    sleep 0.1
done
find_window
E2E_SCREEN_WAIT=9 expect_error_screen 24
keys space
wait_exit 2
expect_status 24
grep -Ezq "^taxameter: printer printer:$CUPS_QUEUE: the print spooler did not answer within 5 s"$'\n'"Error 24 at pgm-ctr: [0-9]+"$'\n'"$" \
    "$E2E_DIR/stderr" || fail "expected the spooler line and error 24, got: $(cat "$E2E_DIR/stderr")"
kill -CONT "$E2E_CUPSD_PID"
echo "PASS windows print spooler stalled"
