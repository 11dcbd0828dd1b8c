#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A pause stops the meter: the clock and the amount stand still, and the
# time spent paused costs nothing. The first pass after the pause adds one
# cost per second when the seconds' last digit differs from the one seen
# before the pause, and nothing when it is the same. The clock is set during
# each pause: 82 s later (across a minute, another last digit), then 70 s
# later (the same last digit).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clock.sh"
source "$(dirname "$0")/screen.sh"
start_x
start_clocked_app 08:59:00 1
begin_meeting_at_nine
sleep_until 09:00:03

# pause_and_read: pauses, checks that the screen stands still and sets
# SHOWN (clock and amount) and AT (the clock's seconds of the day).
pause_and_read() {
    keys p
    sleep 0.3
    SHOWN=$(read_screen readouts)
    sleep 1
    [[ $(read_screen readouts) == "$SHOWN" ]] || fail "the pause did not freeze the read-outs"
    AT=$(seconds_of "${SHOWN% *}")
}

# Metering, the window sleeps until its clock's text changes and wakes once
# a second for it (presenting the new digits waits for nothing); a pause
# has nothing to show until a key comes and does not wake at all. Under Wine
# each wake is a few round trips to wineserver and the X server, each a
# sleep of its own: about 20 a second.
woke=$(wakes_over 2)
least=1
most=3
if e2e_wine; then least=2; most=80; fi
((woke >= least && woke <= most)) || fail "metering, the program woke $woke times in 2 s"
pause_and_read
woke=$(wakes_over 2)
((woke <= 1)) || fail "paused, the program woke $woke times in 2 s"
# Every second from 09:00:00 on has added one; the shot may show the total
# one addition behind the clock.
additions=$((AT - $(seconds_of 09:00:00) + 1))
[[ ${SHOWN#* } == "$(cents_after $additions)" || ${SHOWN#* } == "$(cents_after $((additions - 1)))" ]] ||
    fail "before the pause: $SHOWN"
for case in "82 1" "70 0"; do
    read -r later added <<<"$case"
    resumed=$((AT + later))
    set_clock "$(time_of $resumed)" 1
    keys x
    sleep 2
    pause_and_read
    additions=$((additions + added + AT - resumed))
    [[ ${SHOWN#* } == "$(cents_after $additions)" || ${SHOWN#* } == "$(cents_after $((additions - 1)))" ]] ||
        fail "a pause of $later s: $SHOWN, expected $(cents_after $additions)"
done
keys x Escape Return Escape
wait_exit 10
expect_status 0
expect_quiet
echo "PASS pause"
