#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# What a print server answers, case by case, from a fake server that
# answers as told (fake_ipp_server.py) and from a real one:
#   an answer that keeps coming (100 Continue, an endless IPP answer, a
#   head a byte at a time): at the start's check of cups:NAME the window
#   still shows within 3 s; at Create-Job and Send-Document SIGTERM ends
#   the run within 2 s, status 0, nothing said; left alone, error 24 after
#   the 5 s limit
#   HTTP refusals (401 Basic and Negotiate, 403, 426, 500, 301) and a job
#   without a job id: error 57, the status named on the screen and on
#   standard error, never a server that does not answer
#   a chunked answer, a server that closes after each answer: the report
#   prints
#   a status message with escape sequences: shown escaped and cut
#   a refused connection: "Connection refused", the server with its port
#   a stopped queue (cupsdisable): the job waits in it, and the run says so
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/report.sh"
source "$(dirname "$0")/cups_server.sh"
start_x
unset TAXAMETER_PRINTER LPDEST PRINTER
FAKE_SOCKET=$E2E_DIR/fake.sock
FAKE_OUTPUT=$E2E_DIR/fake.out
FAKE_PID=
stop_fake() {
    if [[ -n $FAKE_PID ]]; then kill "$FAKE_PID" 2>/dev/null || true; wait "$FAKE_PID" 2>/dev/null || true; fi
    FAKE_PID=
    rm -f "$FAKE_SOCKET" "$FAKE_OUTPUT" "$FAKE_OUTPUT.log"
}
trap 'stop_fake; stop_cupsd; e2e_cleanup' EXIT
GET_PRINTER=000b CREATE_JOB=0005 SEND_DOCUMENT=0006

# start_fake FAULT AT [PRINTER]: a fresh fake server with FAULT at the
# operation AT, and the program printing to it (PRINTER, else the default).
start_fake() {
    stop_fake
    python3 "$(dirname "$0")/fake_ipp_server.py" "$FAKE_SOCKET" "$FAKE_OUTPUT" "$1" "$2" &
    FAKE_PID=$!
    local i
    for i in $(seq 100); do [[ -S $FAKE_SOCKET ]] && break; sleep 0.05; done
    start_app HOME="$E2E_DIR" CUPS_SERVERROOT="$E2E_DIR" CUPS_SERVER="$FAKE_SOCKET" ${3:+TAXAMETER_PRINTER=$3} "${@:4}"
}

# until_logged OPERATION: the fake server has read a whole request of it.
until_logged() {
    local i
    for i in $(seq 200); do grep -qx "$1" "$FAKE_OUTPUT.log" 2>/dev/null && return 0; sleep 0.05; done
    fail "no request $1 reached the server: $(cat "$FAKE_OUTPUT.log" 2>/dev/null)"
}

# sigterm_ends: SIGTERM ends the waiting run within 2 s, status 0, quiet.
sigterm_ends() {
    sleep 0.5
    kill -0 "$E2E_APP_PID" 2>/dev/null || fail "$1: the program did not wait: $(cat "$E2E_DIR/stderr")"
    kill -TERM "$E2E_APP_PID"
    wait_exit 2
    expect_status 0
    expect_quiet
}

# expect_refusal NUMBER REASON LINE: the error screen with REASON (German
# plain words) in its second row; after a key, status NUMBER, the plain
# words on standard error and the printer line LINE (a regular expression).
expect_refusal() {
    expect_error_screen "$1"
    shot "$E2E_DIR/screen.png"
    local row
    row=$(python3 "$E2E_READER" rows "$E2E_DIR/screen.png" 2 2)
    [[ $row == "Drucken fehlgeschlagen: $2" ]] || fail "the reason row reads: $row"
    keys space
    wait_exit 5
    expect_status "$1"
    grep -Ezq "^taxameter: Printing failed: [^[:cntrl:]]*"$'\n'"taxameter: printer $3"$'\n'"Error $1 at pgm-ctr: [0-9]+"$'\n'"$" \
        "$E2E_DIR/stderr" || fail "expected the plain words, '$3' and error $1, got: $(cat "$E2E_DIR/stderr")"
}

# An answer that keeps coming, at the start's check: the window within 3 s.
milliseconds() { echo $(($(date +%s%N) / 1000000)); }
for fault in continue endless headbyte; do
    started=$(milliseconds)
    start_fake "$fault" "$GET_PRINTER" cups:Fake
    until xdotool search --onlyvisible --name '^Sitzungstaxameter' >/dev/null 2>&1; do
        (($(milliseconds) - started < 3000)) || fail "$fault at the start's check: no window within 3 s"
        sleep 0.02
    done
    kill -TERM "$E2E_APP_PID"
    wait_exit 2
    expect_status 0
    expect_quiet
    echo "$fault at the start's check: the window after $(($(milliseconds) - started)) ms"
done

# ... at Create-Job and at Send-Document: SIGTERM ends the wait.
for fault in continue endless headbyte; do
    for at in "$CREATE_JOB" "$SEND_DOCUMENT"; do
        start_fake "$fault" "$at"
        run_printing_meeting 1
        until_logged "$at"
        sigterm_ends "$fault at $at"
    done
    echo "$fault at Create-Job and Send-Document: SIGTERM ends the run"
done
# Left alone, the limit holds for the whole answer.
start_fake endless "$CREATE_JOB"
run_printing_meeting 1
E2E_SCREEN_WAIT=9 expect_refusal 24 "Der Druckdienst CUPS antwortet nicht oder läuft nicht." \
    "cups:Fake: the server $FAKE_SOCKET did not answer Create-Job within 5 s"

# HTTP refusals at Create-Job, named.
refusal() {
    start_fake "$1" "$CREATE_JOB" cups:Fake
    run_printing_meeting 1
    expect_refusal 57 "$2" "cups:Fake: the server $FAKE_SOCKET $3"
    echo "$1: $3"
}
refusal 401 "Der CUPS-Server verlangt eine Anmeldung (Unauthorized)." "refused Create-Job: Unauthorized \(HTTP 401\)"
refusal 401n "Der CUPS-Server verlangt eine Anmeldung (Unauthorized)." "refused Create-Job: Unauthorized \(HTTP 401\)"
refusal 403 "Der CUPS-Server erlaubt es nicht (Forbidden)." "refused Create-Job: Forbidden \(HTTP 403\)"
refusal 426 "CUPS verlangt Verschlüsselung (Upgrade Required)." "refused Create-Job: Upgrade Required \(HTTP 426\)"
refusal 500 "Fehler im CUPS-Server (Internal Server Error)." "refused Create-Job: Internal Server Error \(HTTP 500\)"
refusal 301 "Die Antwort des CUPS-Servers ist unbrauchbar." "refused Create-Job: Moved Permanently \(HTTP 301\)"
refusal nojob "CUPS hat den Druckauftrag abgelehnt." "answered Create-Job without a job id"
# The plain words in German under a German locale.
start_fake 403 "$CREATE_JOB" cups:Fake LANG=de_DE.UTF-8 LC_ALL= LANGUAGE=
run_printing_meeting 1
expect_error_screen 57
keys space
wait_exit 5
grep -q "^taxameter: Drucken fehlgeschlagen: Der CUPS-Server erlaubt es nicht (Forbidden)\.$" "$E2E_DIR/stderr" ||
    fail "no German plain words for 403: $(cat "$E2E_DIR/stderr")"

# The server's words, escaped and cut.
start_fake escape "$CREATE_JOB" cups:Fake
run_printing_meeting 1
expect_refusal 57 "CUPS hat den Druckauftrag abgelehnt." \
    'cups:Fake: the server refused Create-Job: \\e\]0;owned\\x07\\e\[2J\\e\[31mrotx+.'
grep -q $'\x1b' "$E2E_DIR/stderr" && fail "an escape sequence reached standard error"
# 80 characters of the message (22 before the x), then the mark of the cut ("..." in a printer line).
grep -q 'mrotx\{58\}\.\.\.$' "$E2E_DIR/stderr" || fail "the status message is not cut at 80: $(cat "$E2E_DIR/stderr")"

# Chunked answers, a server that closes after each answer: the report
# prints, on the default destination (CUPS-Get-Default first; the job
# not yet printing, the queue's state last).
for fault in chunked close; do
    start_fake "$fault" 0
    run_printing_meeting 1
    wait_exit 20
    expect_status 0
    expect_quiet
    [[ $(tr '\n' ' ' <"$FAKE_OUTPUT.log") == "4001 0005 0006 000b " ]] || fail "$fault: the requests: $(cat "$FAKE_OUTPUT.log")"
    iconv -f UTF-8 -t CP437 "$FAKE_OUTPUT" >"$E2E_DIR/report.prn" || fail "$fault: the job is not UTF-8 text"
    check_report "$E2E_DIR/report.prn" || fail "$fault: the report"
    echo "$fault: the report prints"
done

# A connection refused: the true reason, the server with its port.
start_app HOME="$E2E_DIR" CUPS_SERVER=127.0.0.1:9 TAXAMETER_PRINTER=cups:Fake
run_printing_meeting 1
expect_refusal 24 "Der Druckdienst CUPS antwortet nicht oder läuft nicht." \
    "cups:Fake: cannot reach the server 127.0.0.1:9: Connection refused"

# A stopped queue takes the job and holds it; the run says so.
start_cupsd
CUPS_SERVER=$CUPS_SOCKET cupsdisable "$CUPS_QUEUE"
start_app HOME="$E2E_DIR" CUPS_SERVERROOT="$E2E_DIR" CUPS_SERVER="$CUPS_SOCKET" TAXAMETER_PRINTER="cups:$CUPS_QUEUE"
run_printing_meeting 1
wait_exit 20
expect_status 0
grep -Ezq "^taxameter: printer cups:$CUPS_QUEUE: the queue is stopped; the report waits in it as job [0-9]+ until the queue is started again"$'\n'"$" \
    "$E2E_DIR/stderr" || fail "a stopped queue: $(cat "$E2E_DIR/stderr")"
[[ -n $(CUPS_SERVER=$CUPS_SOCKET lpstat -o "$CUPS_QUEUE") ]] || fail "the job does not wait in the stopped queue"
CUPS_SERVER=$CUPS_SOCKET cupsenable "$CUPS_QUEUE"
wait_cups_idle 20
iconv -f UTF-8 -t CP437 "$CUPS_OUTPUT" >"$E2E_DIR/report.prn" || fail "the held job is not UTF-8 text"
check_report "$E2E_DIR/report.prn" || fail "the held job's report"
echo "PASS print_cups_answers"
