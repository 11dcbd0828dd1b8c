#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# SIGTERM ends the program cleanly from every phase: the entry, the meter,
# the pause, the results, the options and the printer question; so does
# SIGINT, in the phases that wait for a key without testing the break key
# (the pause, the end tones, the options). Each time the status is 0,
# nothing is written, the window is gone, no process of the program is left
# and nothing was printed.
source "$(dirname "$0")/lib.sh"
start_x

# descendants_of PID: the processes started by PID, and theirs.
descendants_of() {
    local child
    for child in $(pgrep -P "$1" || true); do echo "$child"; descendants_of "$child"; done
}

# The keys that lead from the start to each phase, run by reach_PHASE.
reach_entry() { type_text "69"; }
reach_meter() { type_text "69.50"; keys Return; type_text "1"; keys Return; keys Return; sleep 1; }
reach_pause() { reach_meter; keys p; sleep 0.5; }
reach_results() { reach_meter; keys Escape; sleep 0.5; }
reach_end_tones() { reach_results; keys Return; }
reach_options() { reach_results; keys Return; sleep 1; }
reach_printer_question() { reach_options; keys F2; sleep 0.5; }

for run in TERM:entry TERM:meter TERM:pause TERM:results TERM:options TERM:printer_question \
    INT:pause INT:end_tones INT:options; do
    signal=${run%%:*} phase=${run#*:}
    start_app TAXAMETER_PRINTER="file:$E2E_DIR/$phase.prn"
    find_window
    "reach_$phase"
    kill -0 "$E2E_APP_PID" 2>/dev/null || fail "$phase: the program ended before SIG$signal"
    descendants=$(descendants_of "$E2E_APP_PID")
    kill "-$signal" "$E2E_APP_PID"
    wait_exit 10
    expect_status 0
    [[ ! -s $E2E_DIR/stderr ]] || fail "$phase: unexpected output: $(cat "$E2E_DIR/stderr")"
    if xdotool search --name '^Sitzungstaxameter' >/dev/null 2>&1; then fail "$phase: the window is still there"; fi
    for child in $descendants; do
        if kill -0 "$child" 2>/dev/null; then fail "$phase: process $child of the program is left"; fi
    done
    [[ ! -e $E2E_DIR/$phase.prn ]] || fail "$phase: something was printed"
done
echo "PASS sigterm in every phase, sigint where only a key was awaited"
