# SPDX-License-Identifier: GPL-2.0-or-later
# A private Wayland compositor for one test: weston on its X11 backend in
# the test's own X server, its output the size of the window at scale 1
# (WAYLAND_WIDTH and WAYLAND_HEIGHT give another, for the measurements),
# the kiosk shell (every window fills the output), its socket in a private
# runtime folder under $E2E_DIR. (Weston's headless backend has no seat,
# and SDL 2.26's Wayland driver crashes without one.) The program runs with
# DISPLAY unset, so it can only reach the compositor; the compositor's X
# window is WID, so that keys, shots and the screen readers of lib.sh and
# screen.sh serve as they do on X11. Source after lib.sh; the compositor is
# stopped (by its PID) when the test exits.

E2E_WESTON_PID=
WAYLAND_SOCKET_NAME=wayland-taxameter

stop_wayland() {
    if [[ -n $E2E_WESTON_PID ]]; then
        kill "$E2E_WESTON_PID" 2>/dev/null || true
        wait "$E2E_WESTON_PID" 2>/dev/null || true
        E2E_WESTON_PID=
    fi
}
trap 'stop_wayland; e2e_cleanup' EXIT

# start_wayland: starts the compositor (and the X server under it, unless
# one runs) and sets WID to its window.
start_wayland() {
    local _
    [[ -n $E2E_XVFB_PID ]] || start_x
    command -v weston >/dev/null || fail "weston is not installed (scripts/install-deps tests)"
    E2E_RUNTIME_DIR=$E2E_DIR/runtime
    mkdir -p "$E2E_RUNTIME_DIR"
    chmod 0700 "$E2E_RUNTIME_DIR"
    rm -f "$E2E_RUNTIME_DIR/$WAYLAND_SOCKET_NAME" "$E2E_RUNTIME_DIR/$WAYLAND_SOCKET_NAME.lock"
    env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$E2E_RUNTIME_DIR" weston --backend=x11-backend.so \
        --shell=kiosk-shell.so --use-pixman --width="${WAYLAND_WIDTH:-640}" --height="${WAYLAND_HEIGHT:-480}" \
        --socket="$WAYLAND_SOCKET_NAME" \
        --no-config --idle-time=0 --log="$E2E_DIR/weston.log" >/dev/null 2>&1 &
    E2E_WESTON_PID=$!
    WID=
    # Up to 30 s, as find_window waits.
    for _ in $(seq 600); do
        kill -0 "$E2E_WESTON_PID" 2>/dev/null || fail "weston ended at once: $(tail -5 "$E2E_DIR/weston.log")"
        if [[ -S $E2E_RUNTIME_DIR/$WAYLAND_SOCKET_NAME ]]; then
            WID=$(xwininfo -root -children | awk '/"Weston Compositor/ { print $1; exit }')
            [[ -n $WID ]] && break
        fi
        sleep 0.05
    done
    [[ -n $WID ]] || fail "weston did not start: $(tail -5 "$E2E_DIR/weston.log")"
    # Weston draws its own pointer where the X pointer is: into the corner,
    # where shots mask it (WESTON_POINTER).
    xdotool mousemove 638 478
}
# shellcheck disable=SC2034 # read by the tests that source this file
WESTON_POINTER=632,472,8,8

# start_wayland_app [VAR=value ...]: start_app on the compositor, with
# SDL's Wayland driver and no way to X11.
start_wayland_app() {
    local x_display=$DISPLAY
    unset DISPLAY
    start_app SDL_VIDEODRIVER=wayland XDG_RUNTIME_DIR="$E2E_RUNTIME_DIR" WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME" "$@"
    export DISPLAY=$x_display
}
