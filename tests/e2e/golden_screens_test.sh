#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The window shows, pixel for pixel, the golden screens of the headless
# whole-run test (tests/golden), reproduced exactly on a clock the test sets:
#   start-up: the first frame, which already has the entry dialog's red
#     background and its first prompt on row 7;
#   metering: 69.50 DM, one person, paused at 09:00:40 after a 09:00:00 start;
#   results: Escape at 09:00:30, then a key: the figures and the options;
#   and the start-up screen at scale 2, each pixel a 2 x 2 block.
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
start_app TAXAMETER_SCALE=2
find_window
expect_row 7 8 "Stundensatz [z.B.: 69.50] "
shot "$E2E_DIR/large.png"
[[ $(identify -format '%wx%h' "$E2E_DIR/large.png") == 1280x960 ]] || fail "scale 2 is not 1280x960"
convert "$E2E_DIR/large.png" -sample '640x480!' "$E2E_DIR/small.png"
convert "$E2E_DIR/small.png" -sample '1280x960!' "$E2E_DIR/blocks.png"
[[ $(compare -metric AE "$E2E_DIR/large.png" "$E2E_DIR/blocks.png" null: 2>&1) == 0 ]] ||
    fail "at scale 2 the pixels are not 2 x 2 blocks"
python3 "$E2E_READER" compare "$E2E_DIR/small.png" "$E2E_GOLDEN/start_up.png" --background AA0000 0,96,640,16 \
    >"$E2E_DIR/compare" || fail "the start-up screen differs at scale 2: $(cat "$E2E_DIR/compare")"
# Windows has no SIGTERM: its counterpart there, the normal end by request,
# is the close button.
if e2e_wine; then
    python3 "$(dirname "$0")/close_window.py" "$WID"
else
    kill -TERM "$E2E_APP_PID"
fi
wait_exit 10
expect_status 0
echo "PASS golden screens"
