#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Keys held down at the end of a meeting: Escape held ends the meeting, and
# its autorepeat does not pass the results; Enter held passes the results,
# and its autorepeat does not pass the options. Each screen stays until a
# fresh press; F2 then leads to the printer question as always.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
start_x
start_app
begin_meeting

# hold KEY: pressed, held for 1.5 s (the X server repeats it), released.
hold() {
    focus
    xdotool keydown "$1"
    sleep 1.5
    xdotool keyup "$1"
    sleep 0.3
    kill -0 "$E2E_APP_PID" 2>/dev/null || fail "holding $1 ended the run: $(cat "$E2E_DIR/stderr")"
}

hold Escape
expect_row 26 46 "ENDSUMME DM"
[[ $(read_screen text 28 5 24) != "<F2>  Ergebnisse drucken" ]] || fail "a held Escape passed the results"
hold Return
expect_row 28 5 "<F2>  Ergebnisse drucken"
expect_row 29 5 "<ESC> Ende"
keys F2
expect_row 29 5 "Drucker bereit (J/N)? "
type_text n
wait_exit 5
expect_status 0
expect_quiet
echo "PASS held_escape"
