# SPDX-License-Identifier: GPL-2.0-or-later
# Shared helpers of the end-to-end tests: a private Xvfb, the window, keys,
# screenshots and a clean stop. Source it from a test script; every test
# gets its own temp folder ($E2E_DIR) and X server, removed on exit.
set -euo pipefail

E2E_BIN=${E2E_BIN:?set E2E_BIN to the built taxameter binary}
E2E_DIR=$(mktemp -d /tmp/taxameter-e2e.XXXXXX)
chmod 0755 "$E2E_DIR"
# The meter keeps its start's warnings where standard error is no terminal,
# as here: in the test's folder, never in the user's.
export XDG_STATE_HOME=$E2E_DIR/state
E2E_XVFB_PID=
E2E_APP_PID=
FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1

# The Windows build (E2E_BIN ending in .exe) runs under Wine, each test
# with a prefix of its own: a copy of the build's prefix whose files are
# hard links (only the registry, which Wine rewrites, is copied), so that
# every test has its own wineserver, started by the program and on the
# program's clock.
e2e_wine() { [[ $E2E_BIN == *.exe ]]; }
E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

e2e_cleanup() {
    if [[ -n $E2E_APP_PID ]] && kill -0 "$E2E_APP_PID" 2>/dev/null; then kill -KILL "$E2E_APP_PID" 2>/dev/null || true; fi
    if [[ -d $E2E_DIR/wine ]]; then WINEPREFIX=$E2E_DIR/wine timeout 10 /usr/lib/wine/wineserver -k 2>/dev/null || true; fi
    if [[ -n $E2E_XVFB_PID ]]; then kill "$E2E_XVFB_PID" 2>/dev/null || true; wait "$E2E_XVFB_PID" 2>/dev/null || true; fi
    if [[ -z ${E2E_KEEP:-} ]]; then rm -rf "$E2E_DIR"; else echo "kept $E2E_DIR" >&2; fi
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# start_x [WIDTHxHEIGHT [DEPTH]]: starts a private X server (1280x1024
# unless given) at depth 24 (unless given) and exports DISPLAY.
start_x() {
    exec 3>"$E2E_DIR/display"
    # -noreset: the server would otherwise reset when its last client leaves,
    # refusing the next program that starts during the reset.
    # Windows' frame takes room beside the picture: under Wine the screen
    # is larger, so that a window at scale 2 still fits.
    local size=1280x1024
    if e2e_wine; then size=1600x1200; fi
    Xvfb -displayfd 3 -screen 0 "${1:-$size}x${2:-24}" -nolisten tcp -noreset >"$E2E_DIR/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    exec 3>&-
    local i
    for i in $(seq 100); do [[ -s $E2E_DIR/display ]] && break; sleep 0.05; done
    [[ -s $E2E_DIR/display ]] || fail "Xvfb did not start"
    DISPLAY=":$(head -1 "$E2E_DIR/display")"
    export DISPLAY
}

# Stops the X server of start_x, so that a test can start another.
stop_x() {
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
    E2E_XVFB_PID=
}

# window_geometry: "X Y WIDTH HEIGHT" of the window's inside on the screen,
# right with and without a window manager.
window_geometry() {
    xwininfo -id "$WID" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}

# expect_geometry "X Y W H" (or "W H" for the size alone): the window's
# inside comes to be there within 10 s.
expect_geometry() {
    local got deadline=$((SECONDS + 10))
    while :; do
        got=$(window_geometry)
        [[ $got == "$1" || ${got#* * } == "$1" ]] && return 0
        ((SECONDS < deadline)) || fail "window at $got, expected $1"
        sleep 0.2
    done
}

# start_app [VAR=value ...]: runs the binary in the background with the
# given environment (TAXAMETER_SCALE=1 unless given); stderr goes to
# $E2E_DIR/stderr. With FAKE_START set (such as "2026-12-22 09:00:00") and
# FAKE_SPEED (such as x10) the clock is faked through libfaketime loaded
# directly, so $! is the program itself.
start_app() {
    local env_args=("$@")
    if [[ -n ${FAKE_START:-} ]]; then
        env_args+=("LD_PRELOAD=$FAKETIME_LIB" "FAKETIME=@$FAKE_START ${FAKE_SPEED:-}" "FAKETIME_DONT_FAKE_MONOTONIC=0")
    fi
    # Scale 1 unless a test asks: the window's default scale depends on the
    # display, and the tests read the picture at every scale alike.
    if e2e_wine; then
        if [[ ! -d $E2E_DIR/wine ]]; then
            local template=${E2E_BUILD_DIR:-$(dirname "$(dirname "$E2E_BIN")")}/wine-prefix
            "$E2E_ROOT/scripts/wine-run" --copy-prefix "$template" "$E2E_DIR/wine"
        fi
        # Wine's sound driver plays into ALSA: a sound device that discards
        # everything unless a test gives ALSA a configuration of its own.
        printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$E2E_DIR/asound-null.conf"
        env WINEDEBUG="${E2E_WINEDEBUG:--all}" WINEPREFIX="$E2E_DIR/wine" ALSA_CONFIG_PATH="$E2E_DIR/asound-null.conf" \
            TAXAMETER_SCALE=1 XDG_CONFIG_HOME="$E2E_DIR/no-config" "${env_args[@]}" "$E2E_ROOT/scripts/wine-run" "$E2E_BIN" \
            2>"$E2E_DIR/stderr" &
        E2E_APP_PID=$!
        return
    fi
    # No settings file of the user's: a test that wants one names its own
    # XDG_CONFIG_HOME.
    env SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" TAXAMETER_SCALE=1 XDG_CONFIG_HOME="$E2E_DIR/no-config" \
        "${env_args[@]}" "$E2E_BIN" 2>"$E2E_DIR/stderr" &
    E2E_APP_PID=$!
}

# recording_audio FILE: sets RECORDING to the settings of start_app that
# record the program's sound into FILE as signed 16-bit mono samples: SDL's
# disk audio driver, or for the Windows build Wine's ALSA driver into
# ALSA's file plugin (48000 Hz, converted by ALSA's plug).
# shellcheck disable=SC2034 # RECORDING is the caller's
recording_audio() {
    if e2e_wine; then
        cat >"$E2E_DIR/asound.conf" <<CONF
pcm.!default { type plug; slave { pcm "record"; format S16_LE; rate 48000; channels 1 } }
pcm.record { type file; slave.pcm { type null }; file "$1"; format "raw" }
ctl.!default { type hw card 0 }
CONF
        RECORDING=(ALSA_CONFIG_PATH="$E2E_DIR/asound.conf")
    else
        RECORDING=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$1")
    fi
}

# Waits until the window is mapped and its id has stayed the same for 0.2 s;
# sets WID.
find_window() {
    local last= id= stable=0 i
    # Up to 30 s: a loaded machine starting several X servers at once is slow.
    for i in $(seq 600); do
        id=$(xdotool search --onlyvisible --name '^Sitzungstaxameter' 2>/dev/null | head -1 || true)
        if [[ -n $id && $id == "$last" ]]; then
            stable=$((stable + 1))
            if ((stable >= 4)); then WID=$id; return 0; fi
        else
            stable=0
        fi
        last=$id
        sleep 0.05
    done
    fail "window did not appear"
}

# The focus before each key; a window that is gone (the program ended) is
# no reason to hang.
focus() { timeout 2 xdotool windowfocus --sync "$WID" 2>/dev/null || true; }
keys() { local k; for k in "$@"; do focus; xdotool key --delay 30 "$k"; done; }
type_text() { focus; xdotool type --delay 40 "$1"; }

# shot FILE: the window's client area as a PNG. import waits for good on
# a window that has been unmapped (as Wine leaves one that it destroys
# without a window manager): a shot that takes this long has failed.
shot() { timeout 10 import -silent -window "$WID" "$1"; }

# Waits for the program to end (at most $1 seconds) and sets STATUS.
wait_exit() {
    local limit=${1:-20} i
    for i in $(seq $((limit * 20))); do
        kill -0 "$E2E_APP_PID" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$E2E_APP_PID" 2>/dev/null; then fail "program still running after ${limit}s"; fi
    STATUS=0
    wait "$E2E_APP_PID" || STATUS=$?
    E2E_APP_PID=
}

# wakes_over SECONDS: how often the program's main thread went to sleep and
# woke again over that time.
wakes_over() {
    local before
    before=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$E2E_APP_PID/status")
    sleep "$1"
    echo $(($(awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$E2E_APP_PID/status") - before))
}

# seconds_of HH:MM:SS; time_of SECONDS (of the day)
seconds_of() { local h m s; IFS=: read -r h m s <<<"$1"; echo $((10#$h * 3600 + 10#$m * 60 + 10#$s)); }
time_of() { printf '%02d:%02d:%02d' $(($1 / 3600 % 24)) $(($1 / 60 % 60)) $(($1 % 60)); }

# lines_are FILE PATTERN...: FILE holds one line for each PATTERN, in that
# order and no more; each PATTERN is an extended regular expression that
# must match its whole line.
lines_are() {
    local file=$1 i lines patterns=("${@:2}")
    mapfile -t lines <"$file"
    ((${#lines[@]} == ${#patterns[@]})) || return 1
    for i in "${!patterns[@]}"; do
        [[ ${lines[i]} =~ ^(${patterns[i]})$ ]] || return 1
    done
}

expect_status() { [[ $STATUS == "$1" ]] || fail "exit status $STATUS, expected $1 (stderr: $(cat "$E2E_DIR/stderr"))"; }
# expect_display_lost NAME: the program ends (at most 10 s) through its own
# error path after its display NAME went away: one line saying so, the
# report of error 5, status 5.
expect_display_lost() {
    wait_exit 10
    expect_status 5
    lines_are "$E2E_DIR/stderr" "taxameter: the connection to the display $1 was lost" "Error 5 at pgm-ctr: [0-9]+" ||
        fail "expected the display line and error 5, got: $(cat "$E2E_DIR/stderr")"
}
expect_quiet() { [[ ! -s $E2E_DIR/stderr ]] || fail "unexpected output: $(cat "$E2E_DIR/stderr")"; }
