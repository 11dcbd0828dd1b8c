#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# "+" and "-" during the meter: the persons line on row 20 follows at once,
# and the amount read-out grows by the new number of persons times
# 0.01930556 DM a second (69.50 DM per person and hour), on a clock ten
# times as fast.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
start_x
FAKE_START="2026-12-22 09:00:00" FAKE_SPEED=x10 start_app
begin_meeting

# expect_growth PERSONS: over about 15 s of the program's clock the amount
# grows by PERSONS costs per second for each second, give or take one second
# (a shot can catch the clock a second ahead of the total) and one cent
# (the read-out drops the further decimals).
expect_growth() {
    local first second
    first=$(read_screen readouts)
    sleep 1.5
    second=$(read_screen readouts)
    awk -v persons="$1" -v first="$first" -v second="$second" 'BEGIN {
        split(first, a, "[ :,]"); split(second, b, "[ :,]")
        seconds = (b[1] * 3600 + b[2] * 60 + b[3]) - (a[1] * 3600 + a[2] * 60 + a[3])
        cents = (b[4] * 100 + b[5]) - (a[4] * 100 + a[5])
        perSecond = 1.930556 * persons
        low = perSecond * (seconds - 1) - 1; high = perSecond * (seconds + 1) + 1
        if (seconds < 5 || cents < low || cents > high) {
            printf "%s persons: from %s to %s, %d cents in %d s\n", persons, first, second, cents, seconds
            exit 1
        }
    }' || fail "the amount does not grow with the persons"
}

expect_row 20 10 "Anzahl der Personen    =    1      "
expect_growth 1
for step in "plus 2" "plus 3" "minus 2"; do
    read -r key persons <<<"$step"
    keys "$key"
    expect_row 20 10 "Anzahl der Personen    =    $persons      "
    expect_growth "$persons"
done
keys Escape Return Escape
wait_exit 10
expect_status 0
expect_quiet
echo "PASS persons keys"
