#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Small limits and odd settings:
# - a stack of 128 kB (ulimit -s) runs a whole meeting;
# - 5 file descriptors (ulimit -n) say so, with status 5, and no library
#   line reaches standard error;
# - settings are echoed safely: an escape sequence as \e and \xNN, a
#   newline as \x0a, a huge value cut after 80 characters, UTF-8 as UTF-8;
# - a depth-8 (PseudoColor) display is refused with a line and status 5.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
real_bin=$E2E_BIN

# with_limit OPTION VALUE: E2E_BIN becomes the program under that ulimit
# (exec keeps the process, so $! is still the program).
with_limit() {
    E2E_BIN=$E2E_DIR/limited.sh
    printf '#!/bin/sh\nulimit %s %s || exit 99\nexec %q "$@"\n' "$1" "$2" "$real_bin" >"$E2E_BIN"
    chmod +x "$E2E_BIN"
}

start_x
with_limit -s 128
start_app
begin_meeting
sleep 1
keys Escape
expect_row 26 46 "ENDSUMME DM"
keys Return
expect_row 28 5 "<F2>  Ergebnisse drucken"
keys Escape
wait_exit 5
expect_status 0
expect_quiet

with_limit -n 5
start_app
wait_exit 10
expect_status 5
lines_are "$E2E_DIR/stderr" "taxameter: cannot reach the display: only [0-9] file descriptors? (is|are) free of 5 \(Too many open files\)" \
    "Error 5 at pgm-ctr: [0-9]+" || fail "expected the descriptor line and error 5, got: $(cat "$E2E_DIR/stderr")"
E2E_BIN=$real_bin

huge=$(printf 'x%.0s' $(seq 100000))
start_app TAXAMETER_SCALE=$'\e]2;owned\a' TAXAMETER_FULLSCREEN=$'1\n2'
find_window
kill -TERM "$E2E_APP_PID"
wait_exit 5
expected="taxameter: TAXAMETER_SCALE=\\e]2;owned\\x07 is not a whole number from 1 to 8; the window takes the size that fits
taxameter: TAXAMETER_FULLSCREEN=1\\x0a2 is neither 0 nor 1; the meter starts in a window"
[[ $(cat "$E2E_DIR/stderr") == "$expected" ]] || fail "echoes: $(od -c "$E2E_DIR/stderr" | head)"
digit=$'\xd9\xa3'  # U+0663, ARABIC-INDIC DIGIT THREE
start_app TAXAMETER_SCALE="$huge" TAXAMETER_FULLSCREEN="$digit"
find_window
kill -TERM "$E2E_APP_PID"
wait_exit 5
expected="taxameter: TAXAMETER_SCALE=$(printf 'x%.0s' $(seq 80))… is not a whole number from 1 to 8; the window takes the size that fits
taxameter: TAXAMETER_FULLSCREEN=$digit is neither 0 nor 1; the meter starts in a window"
[[ $(cat "$E2E_DIR/stderr") == "$expected" ]] || fail "echoes: $(head -c 400 "$E2E_DIR/stderr")"
stop_x

start_x 1024x768 8
start_app
wait_exit 10
expect_status 5
# SDL knows no pixel format for a PseudoColor screen, nor does the X11 present serve one.
lines_are "$E2E_DIR/stderr" "taxameter: the display cannot show the meter's 16 colours: its X visual is not true colour of 16 or 32 bits per pixel, and SDL knows no pixel format for it" \
    "Error 5 at pgm-ctr: [0-9]+" || fail "expected the depth line and error 5, got: $(cat "$E2E_DIR/stderr")"
echo "PASS odd_limits"
