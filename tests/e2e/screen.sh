# SPDX-License-Identifier: GPL-2.0-or-later
# Reading the window through screen_reader.py: text rows, the clock, the
# amount, golden pictures. The expect_* helpers take shots until the screen
# shows what they want (at most E2E_SCREEN_WAIT seconds, 10 by default), so
# a slow frame does not fail a test. Source after lib.sh.
E2E_READER=$(dirname "${BASH_SOURCE[0]}")/screen_reader.py
E2E_GOLDEN=$(cd "$(dirname "${BASH_SOURCE[0]}")/../golden" && pwd)

# read_screen text ROW COLUMN LENGTH | clock | amount | readouts: one fresh
# shot, read.
read_screen() {
    shot "$E2E_DIR/screen.png"
    python3 "$E2E_READER" "$1" "$E2E_DIR/screen.png" "${@:2}"
}

# until_screen PATTERN READ-ARGS...: reads until the result matches the
# glob PATTERN; fails with the last reading.
until_screen() {
    local want=$1 got= deadline=$((SECONDS + ${E2E_SCREEN_WAIT:-10}))
    shift
    while :; do
        got=$(read_screen "$@")
        # shellcheck disable=SC2053
        [[ $got == $want ]] && return 0
        ((SECONDS < deadline)) || fail "screen $* reads '$got', expected '$want'"
        sleep 0.2
    done
}

# expect_row ROW COLUMN TEXT: the cells from COLUMN on show TEXT exactly.
expect_row() { until_screen "$(printf '%q' "$3")" text "$1" "$2" "${#3}"; }
# expect_clock / expect_amount PATTERN: glob patterns such as 09:00:?? or 0000,01.
expect_clock() { until_screen "$1" clock; }
expect_amount() { until_screen "$1" amount; }

# expect_golden NAME [--background RRGGBB] [X,Y,W,H ...]: the window shows
# tests/golden/NAME.png, outside the masked rectangles.
expect_golden() {
    local name=$1 deadline=$((SECONDS + ${E2E_SCREEN_WAIT:-10}))
    shift
    while :; do
        shot "$E2E_DIR/screen.png"
        python3 "$E2E_READER" compare "$E2E_DIR/screen.png" "$E2E_GOLDEN/$name.png" "$@" >"$E2E_DIR/compare" && return 0
        if ((SECONDS >= deadline)); then
            cp "$E2E_DIR/screen.png" "${E2E_SHOTS:-$E2E_DIR}/$name-window.png" 2>/dev/null || true
            fail "window differs from $name.png: $(cat "$E2E_DIR/compare")"
        fi
        sleep 0.2
    done
}

# expect_error_screen NUMBER: after a run-time error the window shows the
# text screen with the report line in its first row, the same line as on
# standard error; sets ERROR_LINE.
expect_error_screen() {
    until_screen "Error $1 at pgm-ctr: *" text 1 1 40
    ERROR_LINE=$(read_screen text 1 1 40 | sed 's/ *$//')
    local deadline=$((SECONDS + 10))
    until grep -qxF "$ERROR_LINE" "$E2E_DIR/stderr"; do
        ((SECONDS < deadline)) || fail "the screen shows '$ERROR_LINE', standard error: $(cat "$E2E_DIR/stderr")"
        sleep 0.1
    done
}

# begin_meeting [RATE] [PERSONS]: answers the dialog (69.50 and 1 by
# default) and waits until the meter shows its start time.
begin_meeting() {
    find_window
    type_text "${1:-69.50}"; keys Return
    type_text "${2:-1}"; keys Return
    keys Return
    expect_row 11 55 "Startzeit:"
}

# end_meeting_quietly: Escape ends the meeting, the results show, a key and
# Escape at the options end the run: status 0, nothing on stderr.
end_meeting_quietly() {
    keys Escape
    expect_row 14 55 "Endzeit:"
    keys Return Escape
    wait_exit 10
    expect_status 0
    expect_quiet
}

# cents_after N: the amount read-out after N additions of 0.01930556 DM.
cents_after() {
    local cents=$(($1 * 1930556 / 1000000))
    printf '%04d,%02d' $((cents / 100)) $((cents % 100))
}
