#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A Wayland window beyond an 8K screen (7040 x 5280, the kiosk shell's
# window on an output of that size; the test's X server and weston's
# output can be made no larger at a bearable cost): the program keeps the
# picture of the bounded size (6651 x 4988, 133 MB) in the window's middle,
# where the window's own would take 149 MB, and covers the window with
# black of that size; the plane is in it at scale 10 with fill whole,
# pixel for pixel, and black all around it to the window's edges.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/wayland.sh"
start_x 7040x5280
WAYLAND_WIDTH=7040 WAYLAND_HEIGHT=5280 start_wayland
# Weston's pointer into the far corner, out of the shots.
xdotool mousemove 7039 5279
start_wayland_app TAXAMETER_FILL=whole TAXAMETER_TRACE=1
for i in $(seq 600); do grep -q '^first frame ' "$E2E_DIR/stderr" && break; sleep 0.05; done
grep -q '^first frame ' "$E2E_DIR/stderr" || fail "no first frame on Wayland: $(cat "$E2E_DIR/stderr")"
# The bounded picture 6651 x 4988 at (194, 146); the plane at scale 10 in
# it, 6400 x 4800 at (125, 94) of it: at (319, 240) of the window.
# Its top left and bottom right corners, a fifth of it each way (a shot
# of all of it exceeds ImageMagick's bounds).
region() { import -silent -window root -crop "$1" +repage "$2"; }
corners=("128x96+0+0 1280x960+319+240" "128x96+512+384 1280x960+5439+4080")
for k in 0 1; do
    read -r plane window <<<"${corners[k]}"
    convert "$E2E_GOLDEN/start_up.png" -fill '#AA0000' -opaque '#000000' -crop "$plane" +repage -sample 1000% \
        "$E2E_DIR/expected$k.png"
done
deadline=$((SECONDS + 20))
for k in 0 1; do
    read -r plane window <<<"${corners[k]}"
    while :; do
        region "$window" "$E2E_DIR/shown$k.png"
        differ=$(compare -metric AE "$E2E_DIR/shown$k.png" "$E2E_DIR/expected$k.png" null: 2>&1 || true)
        [[ $differ == 0 ]] && break
        ((SECONDS < deadline)) || fail "the picture at scale 10 differs in $differ pixels at $window"
        sleep 0.5
    done
done
# Black around it, to every edge of the window (the pointer's corner left
# out): above, below, left and right of the picture.
for band in 7040x240+0+0 7000x240+0+5040 319x4800+0+240 321x4800+6719+240; do
    region "$band" "$E2E_DIR/band.png"
    colours=$(convert "$E2E_DIR/band.png" -unique-colors txt:- | tail -n +2 | awk '{print $3}')
    [[ $colours == "#000000" ]] || fail "not black in $band: $colours"
done
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$E2E_APP_PID/status")
((rss < 400000)) || fail "resident memory $rss kB at 7040 x 5280"
kill -TERM "$E2E_APP_PID"
wait_exit 10
expect_status 0
echo "PASS wayland_huge"
