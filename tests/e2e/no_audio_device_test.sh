#!/usr/bin/env bash
# Without an audio device the tones keep their time in silence: the end
# phase and the program's end go on as usual, with no error. Both ways of
# having none: an audio driver that does not exist, and a real driver (ALSA)
# whose device cannot be opened. ALSA's library writes its own complaint to
# standard error then; nothing else may appear there.
source "$(dirname "$0")/lib.sh"
start_x
for driver in no-such-driver alsa; do
    # ALSA takes its device from AUDIODEV; card 99 is never there.
    SDL_AUDIODRIVER=$driver start_app AUDIODEV=hw:99,0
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
    if grep -qv '^ALSA lib ' "$E2E_DIR/stderr"; then fail "$driver: unexpected output: $(cat "$E2E_DIR/stderr")"; fi
done
echo "PASS no audio device"
