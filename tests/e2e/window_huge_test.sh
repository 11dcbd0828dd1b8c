#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A window made as large as X allows (32767 x 32767): the program keeps the
# picture of an 8K screen at most (5760 x 5760 here, 133 MB, where the
# window's own size would take 4.3 GB), in the window's middle, black
# around it; the picture in it is the plane at scale 9, pixel for pixel;
# and the meeting goes on in the window brought back to 640 x 480.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
start_x

# place WIDTH HEIGHT X Y: the window's size and place, negative places too.
place() {
    python3 - "$WID" "$@" <<'PY'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XMoveResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
window, width, height, x, y = (int(a) for a in sys.argv[1:])
display = x11.XOpenDisplay(None)
x11.XMoveResizeWindow(display, window, x, y, width, height)
x11.XSync(display, 0)
PY
}

start_app
find_window
expect_row 7 8 "Stundensatz [z.B.: 69.50]"
# The picture memory 5760 x 5760 at (13503, 13503) of the window; the plane
# at scale 9 in it, 5760 x 4320 from its row 720: its top left corner at
# the screen's.
place 32767 32767 -13503 -14223
expect_geometry "32767 32767"
# The golden start-up screen has black where the dialog's background is.
convert "$E2E_GOLDEN/start_up.png" -fill '#AA0000' -opaque '#000000' -sample 900% -crop 1280x864+0+0 +repage "$E2E_DIR/expected.png"
deadline=$((SECONDS + 10))
while :; do
    import -silent -window root -crop 1280x864+0+0 +repage "$E2E_DIR/shown.png"
    differ=$(compare -metric AE "$E2E_DIR/shown.png" "$E2E_DIR/expected.png" null: 2>&1 || true)
    [[ $differ == 0 ]] && break
    ((SECONDS < deadline)) || fail "the top left of the picture at scale 9 differs in $differ pixels"
    sleep 0.2
done
# The black above the picture, in the picture memory and beside it.
place 32767 32767 -13000 -13000
sleep 1
import -silent -window root -crop 1280x700+0+0 +repage "$E2E_DIR/above.png"
[[ $(convert "$E2E_DIR/above.png" -unique-colors txt:- | tail -n +2 | awk '{print $3}') == "#000000" ]] ||
    fail "not black above the picture"
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$E2E_APP_PID/status")
((rss < 400000)) || fail "resident memory $rss kB at 32767 x 32767"
place 640 480 0 0
expect_geometry "640 480"
expect_row 7 8 "Stundensatz [z.B.: 69.50]"
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$E2E_APP_PID/status")
((rss < 150000)) || fail "resident memory $rss kB after the window came back to 640 x 480"
begin_meeting
end_meeting_quietly
echo "PASS window_huge"
