#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Run-time errors reached by typing: a rate of 1E39 cannot be stored in
# single precision, nor can a rate of 1E38 times 10 persons. Each writes the
# report "Error 6 at pgm-ctr: N" on standard error, and the window shows it
# as the text screen, light grey on black, with "Eine Taste schließt das
# Fenster." two rows below, until a key (the first case) or
# the close button (the second); then the program ends with status 6.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
start_x
for answers in "1E39 1 key" "1E38 10 close"; do
    read -r rate persons ending <<<"$answers"
    start_app
    find_window
    type_text "$rate"; keys Return
    # A rate too large ends the meter before the second question.
    sleep 0.5
    if [[ $(read_screen text 1 1 5) != Error ]]; then type_text "$persons"; keys Return Return; fi
    expect_error_screen 6
    [[ $ERROR_LINE =~ ^Error\ 6\ at\ pgm-ctr:\ [0-9]+$ ]] || fail "$answers: report was: $ERROR_LINE"
    [[ $(read_screen rows 2 30 | tr -d '\n') == "Eine Taste schließt das Fenster." ]] ||
        fail "$answers: more than the report line and the hint on the screen"
    shot "$E2E_DIR/error.png"
    [[ $(convert "$E2E_DIR/error.png" -unique-colors txt:- | tail -n +2 | wc -l) == 2 ]] ||
        fail "$answers: the text screen has other colours than light grey on black"
    # The screen waits.
    sleep 1
    kill -0 "$E2E_APP_PID" 2>/dev/null || fail "$answers: the program ended without waiting"
    if [[ $ending == key ]]; then keys space; else python3 "$(dirname "$0")/close_window.py" "$WID"; fi
    wait_exit 10
    expect_status 6
    [[ $(cat "$E2E_DIR/stderr") == "$ERROR_LINE" ]] || fail "$answers: standard error: $(cat "$E2E_DIR/stderr")"
    if xdotool search --name '^Sitzungstaxameter' >/dev/null 2>&1; then fail "window left open"; fi
done
echo "PASS run_time_errors"
