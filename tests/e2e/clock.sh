# SPDX-License-Identifier: GPL-2.0-or-later
# A clock that the test sets while the program runs. libfaketime reads its
# setting from a file on every call (FAKETIME_NO_CACHE), and a new
# "@TIME xSPEED" there restarts the program's clock at TIME at that moment,
# running SPEED times as fast as the real one. A restart that stays within
# the second the program sees (its clock rounds to the nearest second) adds
# nothing and skips nothing, so a test can start a meeting at exactly
# 09:00:00, run it fast and end it at exactly the second it wants. Source
# after lib.sh (and screen.sh for begin_meeting_at_nine).
E2E_CLOCK_FILE=$E2E_DIR/clock
E2E_DAY=2026-12-22

# libfaketime applies a new setting at the program's next clock read, and a
# meter that sleeps until its clock's text changes reads it only once a
# second (a pause or a key wait, not at all). So the setting is followed by
# a move of the pointer over the window: the program wakes for the event,
# reads its clock to measure its sleep anew, and the restart happens then.
E2E_POKE=0

# set_clock HH:MM:SS SPEED: the program's clock restarts at that time now.
set_clock() {
    printf '@%s %s x%s\n' "$E2E_DAY" "$1" "$2" >"$E2E_CLOCK_FILE.new"
    mv "$E2E_CLOCK_FILE.new" "$E2E_CLOCK_FILE"
    if [[ -n ${WID:-} && -n $E2E_APP_PID ]] && kill -0 "$E2E_APP_PID" 2>/dev/null; then
        E2E_POKE=$((1 - E2E_POKE))
        timeout 2 xdotool mousemove --window "$WID" $((10 + E2E_POKE)) 10 2>/dev/null || true
    fi
    E2E_CLOCK_SET_AT=$(date +%s%N)
    E2E_CLOCK_SET_TO=$(seconds_of "$1")
    E2E_CLOCK_SPEED=$2
}

# start_clocked_app HH:MM:SS SPEED [VAR=value ...]
start_clocked_app() {
    set_clock "$1" "$2"
    shift 2
    start_app LD_PRELOAD="$FAKETIME_LIB" FAKETIME_TIMESTAMP_FILE="$E2E_CLOCK_FILE" FAKETIME_NO_CACHE=1 \
        FAKETIME_DONT_FAKE_MONOTONIC=0 "$@"
}

# sleep_until HH:MM:SS: returns when the program's clock reads that time
# (its middle: the program rounds to the nearest second).
sleep_until() {
    local delay
    delay=$(awk -v to="$(seconds_of "$1")" -v from="$E2E_CLOCK_SET_TO" -v speed="$E2E_CLOCK_SPEED" \
        -v at="$E2E_CLOCK_SET_AT" -v now="$(date +%s%N)" \
        'BEGIN { d = (to - from) / speed - (now - at) / 1e9; printf "%.3f", (d > 0 ? d : 0) }')
    sleep "$delay"
}

# shift_clock HH:MM:SS SPEED: waits until the clock reads HH:MM:SS, then
# restarts it there at the new speed, without a jump.
shift_clock() { sleep_until "$1"; set_clock "$1" "$2"; }

# begin_meeting_at_nine: answers the dialog with 69.50 and 1 and presses its
# last key just after the clock restarts at 09:00:00 at real speed, so the
# meter starts at exactly 09:00:00.
begin_meeting_at_nine() {
    find_window
    type_text "69.50"; keys Return
    type_text "1"; keys Return
    expect_row 9 8 "Eingabetaste startet die Konferenz-Berechnung !"
    set_clock 09:00:00 1
    keys Return
    expect_row 12 55 "09:00:00"
}
