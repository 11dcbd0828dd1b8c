#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Under openbox a burst of 201 Alt+Enter presses (as fast as XTEST sends
# them, then 3 ms apart) toggles full screen 201 times: after the first
# burst the window covers the screen, after the second it is a window of
# 640 x 480 again. No press loses its Alt on the way (openbox moves the
# focus as the window changes): no Enter reaches the entry dialog, and the
# meeting then runs as ever.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
# expect_settled "W H": once the window's size has stayed the same for 2 s
# (the program may still be working through the burst), it is W x H.
expect_settled() {
    local last= got= same=0 deadline=$((SECONDS + 60))
    while ((same < 8)); do
        got=$(window_geometry)
        if [[ $got == "$last" ]]; then same=$((same + 1)); else same=0; fi
        last=$got
        ((SECONDS < deadline)) || fail "the window's size did not settle"
        sleep 0.25
    done
    [[ ${got#* * } == "$1" ]] || fail "window at $got after the burst, expected $1"
}

start_x 1920x1080
openbox >"$E2E_DIR/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null || true; e2e_cleanup' EXIT
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
# A window made while openbox still starts up may never be mapped.
sleep 1
start_app
find_window
expect_row 7 8 "Stundensatz [z.B.: 69.50]"
# An answer typed, not yet entered: an Enter that lost its Alt would take it.
type_text 69.50
expect_row 7 8 "Stundensatz [z.B.: 69.50] 69.50"
shot "$E2E_DIR/before.png"
python3 "$E2E_READER" rows "$E2E_DIR/before.png" 8 30 >"$E2E_DIR/before.txt"
presses=$(printf 'alt+Return %.0s' $(seq 201))
focus
# shellcheck disable=SC2086 # one word a press
xdotool key --delay 0 $presses
expect_settled "1920 1080"
focus
# shellcheck disable=SC2086
xdotool key --delay 3 $presses
expect_settled "640 480"
expect_row 7 8 "Stundensatz [z.B.: 69.50] 69.50"
shot "$E2E_DIR/after.png"
python3 "$E2E_READER" rows "$E2E_DIR/after.png" 8 30 >"$E2E_DIR/after.txt"
cmp -s "$E2E_DIR/before.txt" "$E2E_DIR/after.txt" || fail "the dialog moved on: $(cat "$E2E_DIR/after.txt")"
keys Return
type_text 1; keys Return
keys Return
expect_row 11 55 "Startzeit:"
end_meeting_quietly
echo "PASS full_screen_burst"
