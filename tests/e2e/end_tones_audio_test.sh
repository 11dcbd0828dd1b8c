#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# After a meeting, the key that acknowledges the results sounds 100 Hz for
# one clock tick (54.9 ms) and at once 200 Hz for three (164.8 ms). Escape
# then ends the program, which lets both play to the end first. Recorded
# from SDL's disk audio driver, or for the Windows build from Wine's ALSA
# driver.
source "$(dirname "$0")/lib.sh"
start_x
recording_audio "$E2E_DIR/audio.raw"
start_app "${RECORDING[@]}"
find_window
type_text "69.50"; keys Return
type_text "1"; keys Return
keys Return
sleep 1.5
keys Escape
sleep 0.5
# Escape follows the tones straight away: the end must not cut them off.
keys Return Escape
wait_exit 10
expect_status 0
python3 "$(dirname "$0")/audio_tones.py" "$E2E_DIR/audio.raw" 54.93@100.01 164.78@200.03 >"$E2E_DIR/tones" ||
    fail "$(cat "$E2E_DIR/tones")"
echo "PASS end tones audio: $(tr "\n" " " <"$E2E_DIR/tones")"
