#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Without an audio device the tones keep their time in silence: the end
# phase and the program's end go on as usual, with no error and nothing on
# standard error (the sound libraries' own complaints stay off it). Three
# ways of having none: an audio driver that does not exist, a real driver
# (ALSA) whose device cannot be opened, and SDL's own choice of driver on a
# machine with no sound server, no sound card and no XDG_RUNTIME_DIR.
source "$(dirname "$0")/lib.sh"
unset XDG_RUNTIME_DIR
start_x
for driver in no-such-driver alsa ""; do
    # ALSA takes its device from AUDIODEV; card 99 is never there. No sound
    # server listens at the PulseAudio address.
    start_app SDL_AUDIODRIVER="$driver" AUDIODEV=hw:99,0 PULSE_SERVER="unix:$E2E_DIR/no-pulse"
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
    expect_quiet
done
echo "PASS no audio device"
