#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The window paints all of its picture again whenever what it showed may be
# lost: after another window passed over it, after a resize (letterboxed at
# the new size's scale) and when full screen goes on and off (Alt+Enter).
# The meter is paused meanwhile, so nothing else changes the picture: every
# check is the golden metering screen, at whatever size the window has.
# Then the break key: Ctrl+Pause in the dialog and while the meter sleeps
# between frames, and SIGINT, each end the program at once.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clock.sh"
source "$(dirname "$0")/screen.sh"
start_x

# expect_letterboxed WHAT [WIDTHxHEIGHT]: the window shows the golden
# metering screen at the largest whole scale that fits its size (or the
# size given), centred, the rest black; of a picture larger than the window
# its top left part.
expect_letterboxed() {
    local deadline=$((SECONDS + 10)) width height scale size
    while :; do
        shot "$E2E_DIR/screen.png"
        size=$(identify -format '%wx%h' "$E2E_DIR/screen.png")
        IFS=x read -r width height <<<"${2:-$size}"
        scale=$((width / 640 < height / 480 ? width / 640 : height / 480))
        ((scale >= 1)) || scale=1
        convert -size "${width}x${height}" xc:black \( "$E2E_GOLDEN/metering.png" -sample "$((scale * 100))%" \) \
            -geometry "+$(((width - 640 * scale) / 2))+$(((height - 480 * scale) / 2))" -composite \
            -crop "$size+0+0" +repage "$E2E_DIR/expected.png"
        [[ $(compare -metric AE "$E2E_DIR/screen.png" "$E2E_DIR/expected.png" null: 2>&1) == 0 ]] && return 0
        if ((SECONDS >= deadline)); then
            cp "$E2E_DIR/screen.png" "${E2E_SHOTS:-$E2E_DIR}/repaint-window.png" 2>/dev/null || true
            fail "$1: the $size window does not show the metering screen"
        fi
        sleep 0.2
    done
}

start_clocked_app 08:59:00 1
begin_meeting_at_nine
shift_clock 09:00:02 10
shift_clock 09:00:35 1
sleep_until 09:00:40
keys p
expect_golden metering

python3 "$(dirname "$0")/cover_window.py" "$WID"
expect_letterboxed "uncovered"
# All of it on the 1280x1024 screen, or the shot would lose the rest.
xdotool windowmove "$WID" 0 0
xdotool windowsize "$WID" 1280 1000
expect_letterboxed "resized to 1280x1000"
xdotool windowsize "$WID" 640 480
expect_letterboxed "resized back"
keys alt+Return
expect_letterboxed "full screen"
[[ $(identify -format '%wx%h' "$E2E_DIR/screen.png") == 1280x1024 ]] || fail "full screen does not cover the screen"
keys alt+Return
expect_letterboxed "full screen off"
[[ $(identify -format '%wx%h' "$E2E_DIR/screen.png") == 640x480 ]] || fail "full screen off is not 640x480"
keys Escape Escape
keys Return Escape
wait_exit 10
expect_status 0
expect_quiet

# ends_at_once: the program ended within two seconds, with status 0.
ends_at_once() {
    wait_exit 2
    expect_status 0
    expect_quiet
}
start_app
find_window
keys ctrl+Pause
ends_at_once
start_app
begin_meeting
keys ctrl+Pause
ends_at_once
start_app
begin_meeting
kill -INT "$E2E_APP_PID"
ends_at_once
echo "PASS window repaint and break key"
