#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The window on a Wayland compositor (weston), with no way to X11: it shows
# the entry screen exactly as on X11, its waits sleep on the connection (in
# the dialog until a key, metering until the clock's text changes), it takes
# keys and meters, SIGTERM ends it quietly
# with status 0, and the compositor going away ends it with the lost-display
# report and status 5.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/wayland.sh"
start_wayland
start_wayland_app TAXAMETER_TRACE=1 TAXAMETER_PRINTER="file:$E2E_DIR/report.prn"
for i in $(seq 600); do grep -q '^first frame ' "$E2E_DIR/stderr" && break; sleep 0.05; done
grep -q '^first frame ' "$E2E_DIR/stderr" || fail "no first frame on Wayland: $(cat "$E2E_DIR/stderr")"
expect_golden start_up --background AA0000 0,96,640,16 "$WESTON_POINTER"
expect_row 7 8 "Stundensatz [z.B.: 69.50] "
# What weston shows came through Wayland: the program has no X window.
[[ $(xwininfo -root -children | grep -c '^ *0x') == 1 ]] || fail "a window besides weston's: $(xwininfo -root -children)"

# Waiting for a key in the dialog with no key held it does not wake (Wayland
# repeats a held key in SDL, which is then asked on every frame).
woke=$(wakes_over 2)
((woke <= 1)) || fail "waiting in the dialog, the program woke $woke times in 2 s"

type_text 69.50; keys Return
type_text 1; keys Return
keys Return
expect_row 11 55 "Startzeit:"
expect_amount '0000,0[1-9]'
# Metering it sleeps until the clock's text changes, once a second; no
# present brings a release back, and the compositor answers one question
# every three presents. The picture goes out through buffers of the
# program's own: no renderer's threads wake with it.
other_wakes() {
    local task
    for task in /proc/"$E2E_APP_PID"/task/*; do
        [[ ${task##*/} == "$E2E_APP_PID" ]] || cat "$task/schedstat"
    done | awk '{ n += $3 } END { print n + 0 }'
}
before=$(other_wakes)
woke=$(wakes_over 2)
others=$(($(other_wakes) - before))
((woke >= 2 && woke <= 6)) || fail "metering, the program woke $woke times in 2 s"
((others <= 2)) || fail "metering, the program's other threads woke $others times in 2 s"
kill -TERM "$E2E_APP_PID"
wait_exit 10
expect_status 0
[[ $(grep -cv '^first frame [0-9]*$\|^timed sleeps per second [0-9.]*$' "$E2E_DIR/stderr") == 0 ]] ||
    fail "unexpected output: $(cat "$E2E_DIR/stderr")"
[[ ! -e $E2E_DIR/report.prn ]] || fail "something was printed"

# The compositor goes away: the program's own error path, not a hang, a
# crash or a quiet end as if the window had been closed.
start_wayland_app TAXAMETER_PRINTER="file:$E2E_DIR/report.prn"
expect_row 7 8 "Stundensatz [z.B.: 69.50] "
kill -KILL "$E2E_WESTON_PID"
wait "$E2E_WESTON_PID" 2>/dev/null || true
E2E_WESTON_PID=
expect_display_lost "$WAYLAND_SOCKET_NAME"
[[ ! -e $E2E_DIR/report.prn ]] || fail "something was printed"
echo "PASS wayland"
