#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The window fits the screen. By default it opens at the largest 4:3 size
# below the title bar's room: 1344 x 1008 on a 1920 x 1080 screen,
# 2688 x 2016 on a 3840 x 2160 one; the whole-scale ones are read at 1280 x 960
# and 2560 x 1920 with fill whole. TAXAMETER_SCALE=3 on 1920 x 1080 is capped
# to 2 and says so on standard error; a value that cannot be used (abc) is
# named there and the default taken.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"

# close_app: the close button ends the program normally.
close_app() {
    python3 "$(dirname "$0")/close_window.py" "$WID"
    wait_exit 10
    expect_status 0
}

for screen in "1920x1080 1344 1008 1280 960" "3840x2160 2688 2016 2560 1920"; do
    read -r size width height whole_width whole_height <<<"$screen"
    start_x "$size"
    start_app TAXAMETER_SCALE=
    find_window
    expect_geometry "$width $height"
    close_app
    expect_quiet
    start_app TAXAMETER_SCALE= TAXAMETER_FILL=whole
    find_window
    expect_geometry "$whole_width $whole_height"
    expect_row 7 8 "Stundensatz [z.B.: 69.50]"
    close_app
    expect_quiet
    stop_x
done

start_x 1920x1080
for setting in "3 TAXAMETER_SCALE=3 makes a window of 1920 x 1440, larger than the display's 1920 x 1080; the scale is 2" \
    "abc TAXAMETER_SCALE=abc is not a whole number from 1 to 8; the window takes the size that fits"; do
    start_app TAXAMETER_SCALE="${setting%% *}" TAXAMETER_FILL=whole
    find_window
    expect_geometry "1280 960"
    close_app
    [[ $(cat "$E2E_DIR/stderr") == "taxameter: ${setting#* }" ]] || fail "standard error: $(cat "$E2E_DIR/stderr")"
done

echo "PASS window_fit"
