#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Without a scale the picture fills what it is given in 4:3, sharply
# scaled: on a 1366 x 768 screen the window opens at 960 x 720 and full
# screen shows the picture at 1024 x 768 between black bars; full screen on
# 1920 x 1080 shows 1440 x 1080; a 320 x 240 screen gets all of the
# picture, scaled down. In the window, at 1024 x 768 and at 1440 x 1080 the
# picture is sharp (no screen pixel inside one picture pixel mixed) and,
# brought back to 640 x 480, reads the clock, the amount and the texts as
# at scale 1.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
picture=$(dirname "$0")/sharp_picture.py

# expect_picture X Y W H WHAT: within 30 s a shot of the screen, cut to the
# picture at X, Y (W x H) and brought back to 640 x 480, shows the meter
# running: the start time's label, a clock and an amount.
expect_picture() {
    # Bringing a shot back takes a few seconds of Python.
    local got deadline=$((SECONDS + 30))
    while :; do
        import -silent -window root "$E2E_DIR/root.png"
        python3 "$picture" "$E2E_DIR/root.png" "$1" "$2" "$3" "$4" "$E2E_DIR/back.png" 2>"$E2E_DIR/sharp" || {
            cp "$E2E_DIR/root.png" "${E2E_SHOTS:-$E2E_DIR}/sharp-$5.png" 2>/dev/null
            fail "$5: $(cat "$E2E_DIR/sharp")"
        }
        got="$(python3 "$E2E_READER" text "$E2E_DIR/back.png" 11 55 10) $(python3 "$E2E_READER" readouts "$E2E_DIR/back.png")"
        [[ $got == "Startzeit: "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]" "[0-9][0-9][0-9][0-9],[0-9][0-9] ]] && break
        ((SECONDS < deadline)) || { cp "$E2E_DIR/root.png" "${E2E_SHOTS:-$E2E_DIR}/sharp-$5.png" 2>/dev/null; fail "$5: reads '$got'"; }
        sleep 0.3
    done
}

run_meter() {
    start_app TAXAMETER_SCALE= "$@"
    find_window
    type_text "69.50"; keys Return
    type_text "1"; keys Return
    keys Return
}

start_x 1366x768
run_meter
read -r x y w h <<<"$(window_geometry)"
((w >= 960 && h >= 720 && w * 3 == h * 4)) || fail "window of $w x $h on 1366 x 768"
expect_picture "$x" "$y" "$w" "$h" "window-1366x768"
keys alt+Return
# Black bars beside the picture, the picture to its edges.
deadline=$((SECONDS + 10))
until import -silent -window root "$E2E_DIR/root.png" &&
    [[ $(convert "$E2E_DIR/root.png" -crop 171x768+0+0 +repage -unique-colors txt:- | tail -n +2 | wc -l) == 1 &&
        $(convert "$E2E_DIR/root.png" -crop 1x768+171+0 +repage -unique-colors txt:- | tail -n +2) != *"#000000"* &&
        $(convert "$E2E_DIR/root.png" -crop 1x768+1194+0 +repage -unique-colors txt:- | tail -n +2) != *"#000000"* &&
        $(convert "$E2E_DIR/root.png" -crop 171x768+1195+0 +repage -unique-colors txt:- | tail -n +2 | wc -l) == 1 ]]; do
    ((SECONDS < deadline)) || fail "full screen on 1366 x 768 does not show the picture at 1024 x 768"
    sleep 0.3
done
expect_picture 171 0 1024 768 "full-screen-1366x768"
keys Escape; sleep 0.3; keys Return; sleep 0.3; keys Escape
wait_exit 10
expect_status 0
expect_quiet
stop_x

start_x 1920x1080
run_meter TAXAMETER_FULLSCREEN=1
expect_picture 240 0 1440 1080 "full-screen-1920x1080"
keys Escape; sleep 0.3; keys Return; sleep 0.3; keys Escape
wait_exit 10
stop_x

start_x 320x240
run_meter
read -r x y w h <<<"$(window_geometry)"
((x >= 0 && y >= 0 && x + w <= 320 && y + h <= 240)) || fail "window at $x,$y $w x $h, not all of it on 320 x 240"
# Scaled down to less than half, strokes of a pixel are mixtures: the
# picture is checked for being there, in its colours, to the window's edges.
deadline=$((SECONDS + 10))
until shot "$E2E_DIR/small.png" &&
    [[ $(convert "$E2E_DIR/small.png" -crop "${w}x1+0+$((h / 2))" +repage -unique-colors txt:- | grep -c .) -gt 3 &&
        $(convert "$E2E_DIR/small.png" -crop "1x${h}+$((w - 1))+0" +repage -unique-colors txt:- | tail -n +2) != *"#000000"* ]]; do
    ((SECONDS < deadline)) || fail "the window on 320 x 240 does not show the picture to its edges"
    sleep 0.3
done
keys Escape; sleep 0.3; keys Return; sleep 0.3; keys Escape
wait_exit 10
stop_x
echo "PASS sharp_fill"
