#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Full screen (TAXAMETER_FULLSCREEN=1, then Alt+Enter off and on again)
# covers the whole screen, the picture centred at scale 2 on black, and
# returns to the window, on a bare X server and under openbox. The Windows
# build under Wine only on the bare server: Wine gives a window without a
# sizing frame fixed size hints of its size at that moment, and openbox may
# then keep it at 640 x 480 when it is made to cover the screen.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"

# expect_full_screen: the window covers the screen; the picture is in its
# middle at scale 2, black around it.
expect_full_screen() {
    expect_geometry "0 0 1920 1080"
    local deadline=$((SECONDS + 10))
    while :; do
        import -silent -window root "$E2E_DIR/root.png"
        convert "$E2E_DIR/root.png" -crop 1280x960+320+60 +repage "$E2E_DIR/picture.png"
        if [[ $(python3 "$E2E_READER" text "$E2E_DIR/picture.png" 7 8 25) == "Stundensatz [z.B.: 69.50]" &&
            $(convert "$E2E_DIR/root.png" -crop 320x1080+0+0 +repage -unique-colors txt:- | tail -n +2) == *"#000000"* &&
            $(convert "$E2E_DIR/root.png" -crop 320x1080+0+0 +repage -unique-colors txt:- | tail -n +2 | wc -l) == 1 ]]; then
            return 0
        fi
        ((SECONDS < deadline)) || fail "full screen does not show the picture centred on black"
        sleep 0.2
    done
}

managers="none openbox"
if e2e_wine; then managers=none; fi
start_x 1920x1080
for manager in $managers; do
    if [[ $manager == openbox ]]; then
        openbox >"$E2E_DIR/openbox.log" 2>&1 &
        wm_pid=$!
        trap 'kill "$wm_pid" 2>/dev/null || true; e2e_cleanup' EXIT
        for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
    fi
    start_app TAXAMETER_SCALE=1 TAXAMETER_FULLSCREEN=1
    find_window
    expect_full_screen
    keys alt+Return
    expect_geometry "640 480"
    expect_row 7 8 "Stundensatz [z.B.: 69.50]"
    keys alt+Return
    expect_full_screen
    python3 "$(dirname "$0")/close_window.py" "$WID"
    wait_exit 10
    expect_status 0
    expect_quiet
done
echo "PASS full_screen"
