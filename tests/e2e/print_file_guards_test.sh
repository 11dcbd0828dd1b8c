#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# file: targets shared and spoilt:
# - two meters printing to one file at the same moment give two whole
#   reports, one after the other (each holds the file's lock from its
#   first byte to its last);
# - a dangling symbolic link is no file to create: error 57, the line
#   saying so after the plain words, and nothing created where it points;
# - a file system without locks (flock failing with ENOSYS, EIO or ENOLCK) prints
#   the report all the same, without the lock, and says so in one line.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/report.sh"
start_x
report=$E2E_DIR/shared.prn

# meter_window PID: the window of that meter (two are open), as WID.
meter_window() {
    local id= i
    for i in $(seq 600); do
        id=$(xdotool search --all --onlyvisible --pid "$1" --name '^Sitzungstaxameter' 2>/dev/null | head -1 || true)
        [[ -n $id ]] && break
        sleep 0.05
    done
    [[ -n $id ]] || fail "no window of meter $1"
    sleep 0.3
    WID=$id
}

# to_question: the meeting of $WID up to the printer question.
to_question() {
    type_text 69.50; keys Return
    type_text 1; keys Return
    keys Return
    expect_row 11 55 "Startzeit:"
    sleep 1
    keys Escape
    expect_row 26 46 "ENDSUMME DM"
    keys Return
    expect_row 28 5 "<F2>  Ergebnisse drucken"
    keys F2
    expect_row 29 5 "Drucker bereit (J/N)? "
}

# two_meters: two meters print to $report at the same moment.
two_meters() {
    rm -f "$report"
    start_app TAXAMETER_PRINTER="file:$report"
    first=$E2E_APP_PID
    meter_window "$first"
    first_window=$WID
    to_question
    mv "$E2E_DIR/stderr" "$E2E_DIR/stderr.first"
    start_app TAXAMETER_PRINTER="file:$report"
    second=$E2E_APP_PID
    meter_window "$second"
    second_window=$WID
    to_question
    # Both answer at once: each meter is stopped with its "j" waiting, and
    # both go on with the same signal, so that their writes overlap unless the
    # lock keeps them apart.
    kill -STOP "$first" "$second"
    xdotool windowfocus --sync "$first_window" key j windowfocus --sync "$second_window" key j
    kill -CONT "$first" "$second"
    for pid in "$first" "$second"; do
        E2E_APP_PID=$pid
        wait_exit 20
        expect_status 0
    done
    [[ ! -s $E2E_DIR/stderr && ! -s $E2E_DIR/stderr.first ]] ||
        fail "unexpected output: $(cat "$E2E_DIR/stderr.first" "$E2E_DIR/stderr")"
    # 22 lines each: the first report's lines, then the second's.
    local lines
    lines=$(grep -c $'\r$' "$report" || true)
    ((lines == 44)) || fail "expected two reports of 22 lines, got $lines: $(od -c "$report" | head -20)"
    head -n 22 "$report" >"$E2E_DIR/one.prn"
    tail -n 22 "$report" >"$E2E_DIR/two.prn"
    local result=0
    check_report "$E2E_DIR/one.prn" || result=$?
    ((result == 0)) && { check_report "$E2E_DIR/two.prn" || result=$?; }
    ((result == 0)) || exit "$result"
}
# Twice: the writes of a report take about a millisecond, and once in a
# while one meter is through before the other starts.
two_meters
two_meters

ln -s "$E2E_DIR/nowhere/../elsewhere.prn" "$E2E_DIR/link.prn"
mkdir "$E2E_DIR/nowhere"
start_app TAXAMETER_PRINTER="file:$E2E_DIR/link.prn"
find_window
to_question
type_text j
expect_error_screen 57
keys space
wait_exit 5
expect_status 57
lines_are "$E2E_DIR/stderr" "taxameter: Printing failed: the printer device or file \(or its folder\) does not exist\." \
    "taxameter: printer file:$E2E_DIR/link.prn: a symbolic link to nothing; no file is created through it" \
    "Error 57 at pgm-ctr: [0-9]+" || fail "expected the link line and error 57, got: $(cat "$E2E_DIR/stderr")"
[[ ! -e $E2E_DIR/elsewhere.prn ]] || fail "a file was created through the link"
cc -shared -fPIC -o "$E2E_DIR/no_locks.so" "$(dirname "$0")/no_locks.c" -ldl || fail "cannot build no_locks.so"
for refusal in "38 Function not implemented" "5 Input/output error" "37 No locks available"; do
    report=$E2E_DIR/unlocked-${refusal%% *}.prn
    start_app LD_PRELOAD="$E2E_DIR/no_locks.so" NO_LOCKS_ERRNO="${refusal%% *}" TAXAMETER_PRINTER="file:$report" \
        LANG=C LC_ALL= LANGUAGE=
    find_window
    to_question
    type_text j
    wait_exit 20
    expect_status 0
    check_report "$report" || exit $?
    line="taxameter: printer file:$report cannot be locked (${refusal#* }); the report is written without the lock"
    [[ $(cat "$E2E_DIR/stderr") == "$line" ]] || fail "standard error: $(cat "$E2E_DIR/stderr"), expected: $line"
done
echo "PASS print_file_guards"
