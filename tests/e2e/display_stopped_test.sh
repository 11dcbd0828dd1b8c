#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# An X server that stops answering (a remote display behind a stalled
# network; here Xvfb stopped with SIGSTOP) just after Alt+Enter under a
# window manager: the program waits in Xlib for the server, which never
# sees a signal. SIGTERM and SIGINT still end the run within 2 s, through
# the normal end (status 0, nothing on standard error), without the display;
# so does SIGTERM while the program waits to reach a stopped server at start.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
start_x
wm_pid=
# A stopped server ignores the cleanup's TERM.
trap 'kill -CONT "$E2E_XVFB_PID" 2>/dev/null || true; [[ -z $wm_pid ]] || kill "$wm_pid" 2>/dev/null || true; e2e_cleanup' EXIT

for signal in TERM INT; do
    # openbox itself does not always outlive the stall: one for each round.
    openbox >"$E2E_DIR/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
    # A window made while openbox still starts up may never be mapped.
    sleep 1
    start_app
    find_window
    expect_row 7 8 "Stundensatz [z.B.: 69.50]"
    keys alt+Return
    kill -STOP "$E2E_XVFB_PID"
    sleep 0.5
    kill -"$signal" "$E2E_APP_PID"
    wait_exit 2
    kill -CONT "$E2E_XVFB_PID"
    expect_status 0
    expect_quiet
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
done
# The server stopped before the program starts: it waits in reaching the
# display, before any window; a signal still ends it within 2 s, status 0.
kill -STOP "$E2E_XVFB_PID"
start_app
sleep 0.5
kill -TERM "$E2E_APP_PID"
wait_exit 2
kill -CONT "$E2E_XVFB_PID"
expect_status 0
expect_quiet
echo "PASS display_stopped"
