#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# With the German keyboard layout the number pad's decimal key types a
# comma; in the meter it types the decimal point, so 69<keypad>50 runs at
# 69.50 DM an hour. A comma from the main keys keeps its meaning: it ends
# the number, and 69,50 runs at 69.00 DM.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
start_x
setxkbmap -layout de
xdotool key Num_Lock

# meeting KEYS... : types the rate with these xdotool keys, one person, and
# sets PER_HOUR to the cost per hour of the results.
meeting() {
    start_app
    find_window
    keys "$@"
    expect_row 7 8 "Stundensatz [z.B.: 69.50] $TYPED"
    keys Return
    type_text 1; keys Return Return
    expect_row 11 55 "Startzeit:"
    keys Escape
    expect_row 26 46 "ENDSUMME DM"
    PER_HOUR=$(read_screen text 24 55 11)
    keys Return Escape
    wait_exit 20
    expect_status 0
    expect_quiet
}

TYPED=69.50 meeting 6 9 KP_Delete 5 0
[[ $PER_HOUR == "DM    69.50" ]] || fail "the keypad's decimal key: $PER_HOUR an hour"
TYPED=69,50 meeting 6 9 comma 5 0
[[ $PER_HOUR == "DM    69.00" ]] || fail "the main keys' comma: $PER_HOUR an hour"
echo "PASS keypad_decimal"
