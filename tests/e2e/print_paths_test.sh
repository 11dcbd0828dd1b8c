#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Print paths that must neither hang the program nor damage a file:
# - an existing file under the bare path (the device form) keeps all its
#   bytes and gets the report after them;
# - a bare path that does not exist is named at start, and printing to it
#   is error 57 with a line naming it; nothing is created there;
# - a FIFO that nobody reads, under file: and under the device form, is
#   error 24 at once, not an open() that blocks for good;
# - a FIFO whose reader takes nothing: SIGHUP while the program waits to
#   write is its normal end, not an I/O error; left alone, the wait ends
#   as error 24 after 5 s; the waiting run has not loaded libcups.
# The Windows build under Wine: the same, but that a FIFO nobody reads is
# not tried (Wine opens it without waiting for a reader, and the report
# goes into the pipe's buffer: Windows has no such files); the window's
# close button is the end asked for while the program waits to write.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/report.sh"
start_x

# expect_printer_error NUMBER LINE [SECONDS]: the window showed error
# NUMBER within SECONDS (5) of the answer, after the printer line
# "taxameter: LINE"; a key ends the program with it.
expect_printer_error() {
    E2E_SCREEN_WAIT=${3:-5} expect_error_screen "$1"
    keys space
    wait_exit 5
    expect_status "$1"
    lines_are <(tail -n 3 "$E2E_DIR/stderr") "taxameter: Printing failed[^[:cntrl:]]*" "taxameter: $2" "Error $1 at pgm-ctr: [0-9]+" ||
        fail "expected the plain-words line, the printer line and the error $1 line, got: $(cat "$E2E_DIR/stderr")"
}

file=$E2E_DIR/earlier.prn
head -c 2000 /dev/urandom >"$file"
cp "$file" "$E2E_DIR/earlier.copy"
start_app TAXAMETER_PRINTER="$file"
run_printing_meeting 1
wait_exit 20
expect_status 0
expect_quiet
cmp -n 2000 "$file" "$E2E_DIR/earlier.copy" || fail "the file's first 2000 bytes changed"
tail -c +2001 "$file" >"$E2E_DIR/appended.prn"
check_report "$E2E_DIR/appended.prn" || exit $?

missing=$E2E_DIR/lp9
start_app TAXAMETER_PRINTER="$missing"
run_printing_meeting 1
expect_printer_error 57 "printer $missing: No such file or directory"
[[ ! -e $missing ]] || fail "the missing device was created"
# Named at start already, so that it can be mended before the meeting.
[[ $(head -1 "$E2E_DIR/stderr") == "taxameter: TAXAMETER_PRINTER=$missing: does not exist; the report cannot be printed there" ]] ||
    fail "the missing device was not named at start: $(cat "$E2E_DIR/stderr")"
if ! e2e_wine; then
    # A name longer than the file system takes is named as that, not as missing.
    long=$E2E_DIR/$(printf 'n%.0s' $(seq 300))
    for form in "file:$long" "$long"; do
        start_app TAXAMETER_PRINTER="$form"
        find_window
        kill -TERM "$E2E_APP_PID"
        wait_exit 5
        expect_status 0
        [[ $(cat "$E2E_DIR/stderr") == "taxameter: TAXAMETER_PRINTER=$(echo "$form" | cut -c 1-80)…: its name is too long for the system; the report cannot be printed there" ]] ||
            fail "the long name $form was not named at start: $(cat "$E2E_DIR/stderr")"
    done
fi

fifo=$E2E_DIR/fifo
mkfifo "$fifo"
if ! e2e_wine; then
    for form in "file:$fifo" "$fifo"; do
        start_app TAXAMETER_PRINTER="$form"
        run_printing_meeting 1
        expect_printer_error 24 "printer $form: No such device or address"
    done
fi
# The test holds the FIFO open for reading and fills it: the next byte has
# to wait.
exec 7<>"$fifo"
head -c 65536 /dev/zero >&7
start_app TAXAMETER_PRINTER="file:$fifo"
run_printing_meeting 1
sleep 1
kill -0 "$E2E_APP_PID" 2>/dev/null || fail "the program did not wait for the full FIFO: $(cat "$E2E_DIR/stderr")"
if e2e_wine; then
    # Wine withdraws a window for 2 s when no window manager answers.
    python3 "$(dirname "$0")/close_window.py" "$WID"
    wait_exit 4
else
    # A run that metered and prints to a file has not loaded libcups (nor,
    # so, the libraries it brings); the window's own library shows the maps
    # are read.
    maps=$(cat "/proc/$E2E_APP_PID/maps")
    [[ $maps == *libSDL2* ]] || fail "the program's maps could not be read"
    [[ $maps != *libcups* ]] || fail "a run printing to a file mapped libcups: $(grep libcups <<<"$maps")"
    kill -HUP "$E2E_APP_PID"
    wait_exit 2
fi
expect_status 0
expect_quiet
start_app TAXAMETER_PRINTER="$fifo"
run_printing_meeting 1
expect_printer_error 24 "printer $fifo: took no byte for 5 s" 9
exec 7>&-
echo "PASS print_paths"
