#!/usr/bin/env bash
# After a meeting, the key that acknowledges the results sounds 100 Hz for
# one clock tick (54.9 ms) and at once 200 Hz for three (164.8 ms). Escape
# then ends the program, which lets both play to the end first.
source "$(dirname "$0")/lib.sh"
start_x
SDL_AUDIODRIVER=disk start_app SDL_DISKAUDIOFILE="$E2E_DIR/audio.raw"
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
python3 "$(dirname "$0")/audio_tones.py" "$E2E_DIR/audio.raw" >"$E2E_DIR/tones"
[[ $(wc -l <"$E2E_DIR/tones") == 2 ]] || fail "expected two tones, measured: $(cat "$E2E_DIR/tones")"
first=$(sed -n 1p "$E2E_DIR/tones")
second=$(sed -n 2p "$E2E_DIR/tones")
expect_tone "$first" 54.93 100.01 "100 Hz tone"
expect_tone "$second" 164.78 200.03 "200 Hz tone"
awk '{ s[NR] = $1; l[NR] = $2 } END { exit !((s[1] + l[1] - s[2]) ^ 2 < 0.01) }' "$E2E_DIR/tones" ||
    fail "the tones are not back to back: $first / $second"
echo "PASS end tones audio: $first / $second"
