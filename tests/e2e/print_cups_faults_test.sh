#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A print server that fails at each request of a job in turn: the meter
# reaches it through a proxy (cups_proxy.py) that stalls, drops or stops it
# at the K-th request. A job on the default destination makes three:
# CUPS-Get-Default, Create-Job, Send-Document. For every K:
#   stall  left alone: error 24 after the 5 s wait, the line naming the
#          server and the request; no job stays on the server
#   drop   error 57, the line naming the request and the system's reason
#          (never "Success"); no job stays on the server
#   stop   SIGTERM ends the run within 2 s, status 0, nothing said; while
#          the meter waits, its window is painted again when spoilt
# A named queue asks no CUPS-Get-Default: its Create-Job stopped, the close
# button ends the run within 2 s.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/report.sh"
source "$(dirname "$0")/cups_server.sh"
start_cupsd
start_x
unset TAXAMETER_PRINTER LPDEST PRINTER
PROXY_SOCKET=$E2E_DIR/proxy.sock
PROXY_PID=
stop_proxy() {
    if [[ -n $PROXY_PID ]]; then kill "$PROXY_PID" 2>/dev/null || true; wait "$PROXY_PID" 2>/dev/null || true; fi
    PROXY_PID=
    rm -f "$PROXY_SOCKET"
}
trap 'stop_proxy; stop_cupsd; e2e_cleanup' EXIT
REQUESTS=(CUPS-Get-Default Create-Job Send-Document)

# print_through_proxy K MODE [PRINTER]: a meeting up to the question,
# printed through a fresh proxy that fails at request K.
print_through_proxy() {
    stop_proxy
    kill -CONT "$E2E_CUPSD_PID"
    # A Create-Job that reached a stopped server makes its job once the
    # server goes on, after the run that could have cancelled it: the job
    # is nobody's to cancel but the test's.
    CUPS_SERVER=$CUPS_SOCKET cancel -a "$CUPS_QUEUE" 2>/dev/null || true
    python3 "$(dirname "$0")/cups_proxy.py" "$PROXY_SOCKET" "$CUPS_SOCKET" "$1" "$2" "$E2E_CUPSD_PID" \
        "$E2E_DIR/proxy.log" &
    PROXY_PID=$!
    local i
    for i in $(seq 100); do [[ -S $PROXY_SOCKET ]] && break; sleep 0.05; done
    start_app HOME="$E2E_DIR" CUPS_SERVERROOT="$E2E_DIR" CUPS_SERVER="$PROXY_SOCKET" ${3:+TAXAMETER_PRINTER=$3}
    reach_printer_question 1
    type_text j
}

# expect_no_job: the server holds no job that waits (a cancel is carried
# out a moment after its answer).
expect_no_job() {
    kill -CONT "$E2E_CUPSD_PID"
    local i
    for i in $(seq 30); do
        [[ -z $(CUPS_SERVER=$CUPS_SOCKET lpstat -o 2>/dev/null) ]] && return 0
        sleep 0.1
    done
    fail "$1: a job stays on the server: $(CUPS_SERVER=$CUPS_SOCKET lpstat -l -o)"
}

# expect_failure NUMBER LINE: the error screen, a key, the status, the
# printer line and the report line on standard error. A job that fails as
# it is finished fails at the program's end, when the meter's window has
# closed: the error screen is a window of its own.
expect_failure() {
    local i
    for i in $(seq 120); do grep -q "^Error $1 " "$E2E_DIR/stderr" && break; sleep 0.1; done
    find_window
    expect_error_screen "$1"
    keys space
    wait_exit 5
    expect_status "$1"
    # After the line in plain words, if any: the printer's line, the report.
    local text pattern="^taxameter: printer $2"$'\n'"Error $1 at pgm-ctr: [0-9]+\$"
    text=$(grep -v '^taxameter: Printing failed: ' "$E2E_DIR/stderr")
    [[ $text =~ $pattern ]] || fail "expected '$2' and error $1, got: $(cat "$E2E_DIR/stderr")"
}

for k in 1 2 3; do
    request=${REQUESTS[k - 1]}
    name='\(the default CUPS destination\)'
    ((k == 1)) || name="cups:$CUPS_QUEUE"

    print_through_proxy "$k" stall
    expect_failure 24 "$name: the server $PROXY_SOCKET did not answer $request within 5 s"
    expect_no_job "stall at $request"

    print_through_proxy "$k" drop
    expect_failure 57 "$name: $request to the server $PROXY_SOCKET failed: [A-Za-z ]+"
    grep -q "Success" "$E2E_DIR/stderr" && fail "drop at $request: $(cat "$E2E_DIR/stderr")"
    expect_no_job "drop at $request"

    print_through_proxy "$k" stop
    sleep 0.5
    kill -0 "$E2E_APP_PID" 2>/dev/null || fail "stop at $request: the program did not wait"
    if ((k == 2)); then
        # Waiting for the job, the window still paints what another window
        # passing over it spoilt.
        python3 "$(dirname "$0")/cover_window.py" "$WID"
        E2E_SCREEN_WAIT=3 expect_row 29 5 "Drucker bereit (J/N)? "
    fi
    kill -TERM "$E2E_APP_PID"
    wait_exit 2
    expect_status 0
    expect_quiet
    echo "request $k ($request): stall, drop and stop hold"
done

# The start's check that the queue exists is request 1 (Get-Printer-
# Attributes); the job's first is its Create-Job.
: >"$E2E_DIR/proxy.log"
print_through_proxy 2 stop "cups:$CUPS_QUEUE"
sleep 0.5
python3 "$(dirname "$0")/close_window.py" "$WID"
wait_exit 2
expect_status 0
expect_quiet
[[ $(cut -d' ' -f1,5 "$E2E_DIR/proxy.log" | tr '\n' ' ') == "1 000b 2 0005 " ]] ||
    fail "a named queue's job begins with another request than Create-Job: $(cat "$E2E_DIR/proxy.log")"
echo "PASS print_cups_faults"
