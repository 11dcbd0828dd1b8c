#!/usr/bin/env bash
# The built program in a real window: it starts, takes a rate and persons,
# runs, ends with Escape (the meter), a key (the results) and Escape (the
# options), and exits with status 0.
source "$(dirname "$0")/lib.sh"
start_x
start_app
find_window
type_text "69.50"; keys Return
type_text "1"; keys Return
keys Return
sleep 2
shot "$E2E_DIR/metering.png"
[[ $(identify -format '%wx%h' "$E2E_DIR/metering.png") == 640x480 ]] || fail "client area is not 640x480"
keys Escape
sleep 0.3
keys Escape
sleep 0.3
keys Escape
wait_exit 10
expect_status 0
[[ ! -s $E2E_DIR/stderr ]] || fail "unexpected output: $(cat "$E2E_DIR/stderr")"
if [[ -n ${E2E_SHOTS:-} ]]; then cp "$E2E_DIR/metering.png" "$E2E_SHOTS/"; fi
echo "PASS smoke"
