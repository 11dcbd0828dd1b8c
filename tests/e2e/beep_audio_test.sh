#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Ctrl+G typed into the entry line is character 7, the beep: about 800 Hz
# (divisor 1492) for 144 player ticks, 247.2 ms, on SDL's disk audio driver.
source "$(dirname "$0")/lib.sh"
start_x
recording_audio "$E2E_DIR/audio.raw"
start_app "${RECORDING[@]}"
find_window
type_text "69.50"
keys ctrl+g
sleep 0.6
kill -TERM "$E2E_APP_PID"
wait_exit 10
expect_status 0
python3 "$(dirname "$0")/audio_tones.py" "$E2E_DIR/audio.raw" 247.17@799.73 >"$E2E_DIR/tones" ||
    fail "$(cat "$E2E_DIR/tones")"
echo "PASS beep audio: $(tr "\n" " " <"$E2E_DIR/tones")"
