#!/usr/bin/env bash
# The window shows, pixel for pixel, the golden screens of the headless
# whole-run test (tests/golden), reproduced exactly on a clock the test sets:
#   start-up: the first frame, which already has the entry dialog's red
#     background and its first prompt on row 7;
#   metering: 69.50 DM, one person, paused at 09:00:40 after a 09:00:00 start;
#   results: Escape at 09:00:30, then a key: the figures and the options.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clock.sh"
source "$(dirname "$0")/screen.sh"
start_x

# start_meeting: checks the start-up screen in the dialog's colours (the
# prompt row masked, and read), types the example's answers and starts the
# meter at exactly 09:00:00, then runs the clock ten times as fast from
# 09:00:02.
start_meeting() {
    start_clocked_app 08:59:00 1
    find_window
    expect_golden start_up --background AA0000 0,96,640,16
    expect_row 7 8 "Stundensatz [z.B.: 69.50] "
    begin_meeting_at_nine
    shift_clock 09:00:02 10
}

start_meeting
shift_clock 09:00:35 1
sleep_until 09:00:40
keys p
expect_golden metering
keys Escape Escape
keys Return Escape
wait_exit 10
expect_status 0
expect_quiet

start_meeting
shift_clock 09:00:25 1
sleep_until 09:00:30
keys Escape
expect_row 15 55 "09:00:30"
keys Return
expect_golden results
keys Escape
wait_exit 10
expect_status 0
expect_quiet
echo "PASS golden screens"
