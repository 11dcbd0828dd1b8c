#!/usr/bin/env bash
# Ctrl+G typed into the entry line is character 7, the beep: about 800 Hz
# (divisor 1492) for 144 player ticks, 247.2 ms, on SDL's disk audio driver.
source "$(dirname "$0")/lib.sh"
start_x
SDL_AUDIODRIVER=disk start_app SDL_DISKAUDIOFILE="$E2E_DIR/audio.raw"
find_window
type_text "69.50"
keys ctrl+g
sleep 0.6
kill -TERM "$E2E_APP_PID"
wait_exit 10
expect_status 0
python3 "$(dirname "$0")/audio_tones.py" "$E2E_DIR/audio.raw" >"$E2E_DIR/tones"
[[ $(wc -l <"$E2E_DIR/tones") == 1 ]] || fail "expected one tone, measured: $(cat "$E2E_DIR/tones")"
expect_tone "$(sed -n 1p "$E2E_DIR/tones")" 247.17 799.73 beep
echo "PASS beep audio: $(cat "$E2E_DIR/tones")"
