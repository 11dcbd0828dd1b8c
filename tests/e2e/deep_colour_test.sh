#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A true colour screen of 30 bits (10 a channel) shows the picture: the
# start-up screen pixel for pixel, each of the EGA levels 0x00, 0x55, 0xAA
# and 0xFF as its 10-bit value 0x000, 0x155, 0x2AA and 0x3FF in the window's
# own pixels.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
start_x 1280x1024 30
[[ $(xdpyinfo | awk '/depth of root window/ {print $5}') == 30 ]] || fail "the X server has no 30-bit screen"
start_app
find_window
expect_golden start_up --background AA0000 0,96,640,16
expect_row 7 8 "Stundensatz [z.B.: 69.50]"
# The window's pixels as the server holds them (xwd: a header, the colour
# map, then the pixels): every channel one of the four 10-bit levels.
xwd -silent -id "$WID" >"$E2E_DIR/window.xwd"
levels=$(python3 - "$E2E_DIR/window.xwd" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
head = struct.unpack(">25I", data[:100])
size, depth, width, height, order, bits, line, ncolours = head[0], head[3], head[4], head[5], head[7], head[11], head[12], head[19]
masks = head[14:17]
assert depth == 30 and bits == 32, (depth, bits)
pixels = data[size + 12 * ncolours:]
form = "<I" if order == 0 else ">I"
seen = set()
for y in range(height):
    row = pixels[y * line:y * line + width * 4]
    seen.update(struct.unpack(form[0] + "%dI" % width, row))
channels = set()
for p in seen:
    for m in masks:
        shift = (m & -m).bit_length() - 1
        channels.add("%03X" % ((p & m) >> shift))
print(" ".join(sorted(channels)))
PY
)
[[ $levels == "000 155 2AA 3FF" || $levels == "000 155 2AA" ]] || fail "the window's 10-bit channels are $levels"
python3 "$(dirname "$0")/close_window.py" "$WID"
wait_exit 10
expect_status 0
expect_quiet
echo "PASS deep_colour"
