#!/usr/bin/env bash
# Without an audio device the tones keep their time in silence: the end
# phase and the program's end go on as usual, with no error.
source "$(dirname "$0")/lib.sh"
start_x
SDL_AUDIODRIVER=no-such-driver start_app
find_window
type_text "69.50"; keys ctrl+g Return
type_text "1"; keys Return
keys Return
sleep 1
keys Escape
sleep 0.3
keys Return
sleep 0.3
keys Escape
wait_exit 10
expect_status 0
[[ ! -s $E2E_DIR/stderr ]] || fail "unexpected output: $(cat "$E2E_DIR/stderr")"
echo "PASS no audio device"
