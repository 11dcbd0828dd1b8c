#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The worked example: 69.50 DM per hour, one person, from 09:00:00 to
# 09:30:00 on a clock that runs thirty times as fast in between. The results
# show 0.02, 1.16 and 69.50 DM per second, minute and hour and an end sum of
# 34.7693 (1801 seconds seen, each adding 0.01930556); F2 and "j" print the
# 22 lines of the report, byte for byte; the program ends with status 0.
#
# The clock: start and end must fall on exact seconds. The dialog's last key
# is pressed just after the clock restarts at 09:00:00; two seconds later it
# speeds up; near the end the meter is paused, the clock restarts at the
# second the paused screen shows, at real speed, and Escape falls in the
# middle of 09:30:00.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clock.sh"
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/report.sh"
start_x
start_clocked_app 08:59:00 1 TAXAMETER_PRINTER="file:$E2E_DIR/report.prn"
begin_meeting_at_nine
shift_clock 09:00:02 30
sleep_until 09:29:30
keys p
until_screen "09:29:[3-5]?" clock
paused=$(read_screen clock)
[[ $(read_screen clock) == "$paused" ]] || fail "the pause did not freeze the clock"
# Every second seen so far has added one cost per second.
seen=$(($(seconds_of "$paused") - $(seconds_of 09:00:00) + 1))
amount=$(read_screen amount)
[[ $amount == "$(cents_after "$seen")" || $amount == "$(cents_after $((seen - 1)))" ]] ||
    fail "at $paused the amount reads $amount: a second was lost on the fast clock"
set_clock "$paused" 1
keys x
sleep_until 09:30:00
keys Escape
expect_row 15 55 "09:30:00"
keys Return
expect_row 28 5 "<F2>  Ergebnisse drucken             "
for row_text in "18 55 DM     0.02" "21 55 DM     1.16" "24 55 DM    69.50" "26 46 ENDSUMME DM    34.7693"; do
    read -r row column text <<<"$row_text"
    expect_row "$row" "$column" "$text"
done
keys F2
expect_row 29 5 "Drucker bereit (J/N)? "
type_text j
wait_exit 20
expect_status 0
expect_quiet
expected_report 09:00:00 09:30:00 1801 >"$E2E_DIR/expected.prn"
cmp "$E2E_DIR/report.prn" "$E2E_DIR/expected.prn" ||
    fail "report differs: $(diff <(od -c "$E2E_DIR/report.prn") <(od -c "$E2E_DIR/expected.prn"))"
echo "PASS worked example"
