#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The report through CUPS: with TAXAMETER_PRINTER unset the program prints
# on the default destination of the server that CUPS_SERVER names, as one
# UTF-8 text job; the job holds the report with the line character as
# U+2500, carries the queue's saved options (lpoptions copies=2: two
# copies) and is titled with the meeting's date and start time.
# The user's ~/.cups/lpoptions as a FIFO nobody writes, as /dev/zero or as a
# folder is named in one line and passed over (the system's file still
# counts); one with a UTF-8 byte order mark or in UTF-16 is read as it is.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/report.sh"
source "$(dirname "$0")/cups_server.sh"
start_cupsd
start_x
# The default destination may also come from these and ~/.cups/lpoptions.
unset TAXAMETER_PRINTER LPDEST PRINTER
# Saved options go to ~/.cups/lpoptions, or for root to the client's
# server root: both private here.
client=(HOME="$E2E_DIR" CUPS_SERVERROOT="$E2E_DIR/client" CUPS_SERVER="$CUPS_SOCKET")
mkdir -p "$E2E_DIR/client"
env "${client[@]}" lpoptions -p "$CUPS_QUEUE" -o copies=2 >/dev/null || fail "lpoptions failed"
start_app "${client[@]}"
run_printing_meeting
wait_exit 20
expect_status 0
[[ ! -s $E2E_DIR/stderr ]] || fail "unexpected output: $(cat "$E2E_DIR/stderr")"
wait_cups_idle 20
[[ -s $CUPS_OUTPUT ]] || fail "the queue received nothing"
[[ $(grep -c $'\xe2\x94\x80' "$CUPS_OUTPUT") == 2 ]] || fail "no UTF-8 line characters: $(od -c "$CUPS_OUTPUT" | head)"
iconv -f UTF-8 -t CP437 "$CUPS_OUTPUT" >"$E2E_DIR/report.prn" || fail "the job is not UTF-8 of code page 437 text"
start=$(sed -n 10p "$E2E_DIR/report.prn" | tr -d '\r'); start=${start#     Startzeit: }
day=today
[[ $(date -d "$start" +%s) -le $(date +%s) ]] || day=yesterday
expected_args=$(printf '%s\n' "Sitzungstaxameter $(date -d "$day $start" +%d.%m.%Y) $start" 2)
[[ $(cat "$CUPS_OUTPUT.args") == "$expected_args" ]] ||
    fail "job title and copies: $(cat "$CUPS_OUTPUT.args"), expected: $expected_args"
result=0
check_report "$E2E_DIR/report.prn" || result=$?
((result == 0)) || exit "$result"

# print_with_saved_options LINE: a meeting printed; LINE alone (or nothing)
# on standard error, and the report in the queue with two copies.
print_with_saved_options() {
    rm -f "$CUPS_OUTPUT" "$CUPS_OUTPUT.args"
    start_app "${client[@]}" LANG=C LC_ALL= LANGUAGE=
    run_printing_meeting 1
    wait_exit 20
    expect_status 0
    [[ $(cat "$E2E_DIR/stderr") == "$1" ]] || fail "standard error: $(cat "$E2E_DIR/stderr"), expected: $1"
    wait_cups_idle 20
    [[ $(tail -1 "$CUPS_OUTPUT.args") == 2 ]] || fail "copies: $(cat "$CUPS_OUTPUT.args" 2>&1) ($1)"
    iconv -f UTF-8 -t CP437 "$CUPS_OUTPUT" >"$E2E_DIR/report.prn" || fail "the job is not UTF-8 text ($1)"
    check_report "$E2E_DIR/report.prn" || exit $?
}
# The saved options, wherever lpoptions put them, go to the system's file.
user=$E2E_DIR/.cups/lpoptions
options=$(cat "$E2E_DIR/client/lpoptions" "$user" 2>/dev/null || true)
mkdir -p "$E2E_DIR/.cups"
printf '%s\n' "$options" >"$E2E_DIR/client/lpoptions"
for kind in FIFO device folder; do
    rm -rf "$user"
    case $kind in
        FIFO) mkfifo "$user" ;;
        device) ln -s /dev/zero "$user" ;;
        folder) mkdir "$user" ;;
    esac
    print_with_saved_options "taxameter: $user is a $kind, not a file; the printer options saved in it are not used"
done
rm -rf "$user"
: >"$E2E_DIR/client/lpoptions"
printf '\xef\xbb\xbf%s\r\n' "$options" >"$user"
print_with_saved_options ""
{ printf '\xff\xfe'; printf '%s\r\n' "$options" | iconv -f UTF-8 -t UTF-16LE; } >"$user"
print_with_saved_options ""
echo "PASS print_cups"
