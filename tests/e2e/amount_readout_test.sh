#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The amount read-out shows the total at every second: whole-number totals
# (40 persons at 90 DM add 1 DM a second, 20 persons 0.50 DM) show their
# integer digits and ,00, and from 10,000 DM on it shows 9999,99 (5,000 DM a
# second). Each shot's amount is checked against the total of the seconds
# its clock shows since the start.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
start_x

# amount_of CENTS: the read-out of a total, 9999,99 from 10,000 DM on.
amount_of() {
    local cents=$(($1 < 999999 ? $1 : 999999))
    printf '%04d,%02d' $((cents / 100)) $((cents % 100))
}

# meeting RATE PERSONS CENTS: a meeting whose seconds cost CENTS each; the
# read-out is read over four seconds of its clock, then the meeting ends
# without printing.
meeting() {
    local cents=$3 start shown clock amount additions last= seconds=0 deadline
    start_app
    begin_meeting "$1" "$2"
    start=$(seconds_of "$(read_screen text 12 55 8)")
    deadline=$((SECONDS + 30))
    while ((seconds < 4)); do
        ((SECONDS < deadline)) || fail "the clock did not advance"
        shown=$(read_screen readouts)
        clock=${shown% *} amount=${shown#* }
        [[ $clock =~ ^[0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || continue
        # One addition at the start, one for each second since; the shot
        # may show the total one addition behind the clock.
        additions=$(($(seconds_of "$clock") - start + 1))
        [[ $amount == "$(amount_of $((additions * cents)))" || $amount == "$(amount_of $(((additions - 1) * cents)))" ]] ||
            fail "$1 DM x $2 at $clock: the amount reads $amount, $additions seconds cost $(amount_of $((additions * cents)))"
        if [[ $clock != "$last" ]]; then seconds=$((seconds + 1)); last=$clock; fi
    done
    keys Escape Return Escape
    wait_exit 20
    expect_status 0
    expect_quiet
}

meeting 90 40 100
meeting 90 20 50
meeting 18000000 1 500000
echo "PASS amount_readout"
