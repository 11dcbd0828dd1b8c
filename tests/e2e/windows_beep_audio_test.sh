#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build's speaker: Ctrl+G typed into the entry line is the
# beep, about 800 Hz (divisor 1492) for 144 player ticks, 247.2 ms, played
# through waveOut and Wine's ALSA driver into ALSA's file plugin (48000 Hz,
# 16-bit mono, converted by ALSA's plug). The close button ends the run.
source "$(dirname "$0")/lib.sh"
e2e_wine || { echo "SKIP: the Windows build only"; exit 77; }
recording_audio "$E2E_DIR/audio.raw"
start_x
start_app "${RECORDING[@]}"
find_window
type_text "69.50"
keys ctrl+g
sleep 1.5
python3 "$(dirname "$0")/close_window.py" "$WID"
wait_exit 10
expect_status 0
python3 "$(dirname "$0")/audio_tones.py" "$E2E_DIR/audio.raw" 247.17@799.73 >"$E2E_DIR/tones" ||
    fail "$(cat "$E2E_DIR/tones")"
echo "PASS windows beep audio: $(tr "\n" " " <"$E2E_DIR/tones")"
