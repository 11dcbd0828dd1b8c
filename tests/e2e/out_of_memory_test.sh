#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Too little memory (ulimit -v) for the window's picture: the program ends
# by itself with error 7, its report line alone on standard error, and no
# abort while it reports (the error screen would need the picture too).
# Limits from too small to load the libraries to enough to run: each run
# either cannot load (status 127, the loader's word), is refused at start
# ("Program too big", status 1), ends with error 7, or runs until it is
# ended; at least one ends with error 7.
source "$(dirname "$0")/lib.sh"
start_x
sevens=0
for limit in $(seq 20000 2000 40000); do
    bash -c 'ulimit -v "$1"; shift; exec "$@"' limit "$limit" env SDL_AUDIODRIVER=dummy TAXAMETER_SCALE=1 \
        XDG_CONFIG_HOME="$E2E_DIR/no-config" "$E2E_BIN" 2>"$E2E_DIR/stderr" &
    E2E_APP_PID=$!
    for _ in $(seq 40); do kill -0 "$E2E_APP_PID" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$E2E_APP_PID" 2>/dev/null; then
        # Enough to run: its window is up.
        kill -TERM "$E2E_APP_PID"
        wait_exit 10
        [[ $STATUS == 0 || $STATUS == 7 ]] || fail "at $limit kB, ended with status $STATUS: $(cat "$E2E_DIR/stderr")"
        continue
    fi
    wait_exit 1
    case $STATUS in
        127) grep -q "error while loading shared libraries" "$E2E_DIR/stderr" || fail "status 127 at $limit kB: $(cat "$E2E_DIR/stderr")" ;;
        1) [[ $(cat "$E2E_DIR/stderr") == "Program too big" ]] || fail "status 1 at $limit kB: $(cat "$E2E_DIR/stderr")" ;;
        7)
            grep -Ezq "^Error 7 at pgm-ctr: [0-9]+"$'\n'"$" "$E2E_DIR/stderr" ||
                fail "at $limit kB, expected the error 7 line alone, got: $(cat "$E2E_DIR/stderr")"
            sevens=$((sevens + 1)) ;;
        *) fail "at $limit kB, status $STATUS: $(cat "$E2E_DIR/stderr")" ;;
    esac
done
((sevens > 0)) || fail "no limit ended with error 7"
echo "PASS out_of_memory"
