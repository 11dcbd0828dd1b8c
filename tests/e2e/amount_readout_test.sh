#!/usr/bin/env bash
# The amount read-out shows the total at every second: whole-number totals
# (40 persons at 90 DM add 1 DM a second, 20 persons 0.50 DM) show their
# integer digits and ,00; from 10,000 DM on it shows 9999,99. The clock runs
# at a quarter of real speed, so each second stays long enough to be read.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clock.sh"
source "$(dirname "$0")/screen.sh"
start_x

# meeting RATE PERSONS AMOUNT...: the read-out shows each AMOUNT in turn;
# the meeting then ends without printing.
meeting() {
    local rate=$1 persons=$2 amount
    shift 2
    start_clocked_app 09:00:00 0.25
    begin_meeting "$rate" "$persons"
    for amount in "$@"; do expect_amount "$amount"; done
    keys Escape Return Escape
    wait_exit 20
    expect_status 0
    expect_quiet
}

meeting 90 40 0001,00 0002,00 0003,00
meeting 90 20 0000,50 0001,00 0001,50 0002,00 0002,50
# 5,000 DM a second: 5000 and then 10000, 15000, ...
meeting 18000000 1 5000,00 9999,99
echo "PASS amount_readout"
