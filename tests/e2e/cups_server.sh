# SPDX-License-Identifier: GPL-2.0-or-later
# A private CUPS server for one test: all its state in $E2E_DIR/cups, a Unix
# socket there and nothing on the network, so no system server is touched.
# Its one queue, the default, captures every job's bytes unchanged in
# $CUPS_OUTPUT, and each job's title and number of copies (the backend's
# arguments 3 and 4), one line each, in $CUPS_OUTPUT.args. Source after
# lib.sh; the server is stopped (by its PID) when the test exits, whatever
# the outcome, even when the test had stopped it with SIGSTOP.

E2E_CUPSD_PID=
CUPS_QUEUE=Taxameter

stop_cupsd() {
    if [[ -n $E2E_CUPSD_PID ]]; then
        kill -CONT "$E2E_CUPSD_PID" 2>/dev/null || true
        kill -TERM "$E2E_CUPSD_PID" 2>/dev/null || true
        wait "$E2E_CUPSD_PID" 2>/dev/null || true
        E2E_CUPSD_PID=
    fi
}
trap 'stop_cupsd; e2e_cleanup' EXIT

# Sets CUPS_SOCKET and CUPS_OUTPUT.
start_cupsd() {
    local root=$E2E_DIR/cups d _
    CUPS_SOCKET=$root/cups.sock
    CUPS_OUTPUT=$root/output.bin
    ((${#CUPS_SOCKET} < 90)) || fail "socket path too long: $CUPS_SOCKET"
    mkdir -p "$root"/{spool,cache,state,tmp,log,bin/backend}
    chmod 0755 "$root"
    for d in cgi-bin daemon driver filter monitor notifier; do ln -s "/usr/lib/cups/$d" "$root/bin/$d"; done
    # Mode 0700: the server runs the backend as root, so it may write there.
    cat >"$root/bin/backend/capture" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Append job bytes to a file"'; exit 0; fi
out=${DEVICE_URI#capture:}
printf '%s\n' "$3" "$4" >>"$out.args"
if [ $# -ge 6 ]; then cat "$6" >>"$out"; else cat >>"$out"; fi
BACKEND
    chmod 0700 "$root/bin/backend/capture"
    cat >"$root/cups-files.conf" <<CONF
ServerRoot $root
StateDir $root/state
CacheDir $root/cache
RequestRoot $root/spool
TempDir $root/tmp
ServerBin $root/bin
DataDir /usr/share/cups
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
User lp
Group lp
SystemGroup root
CONF
    cat >"$root/cupsd.conf" <<CONF
Listen $CUPS_SOCKET
Browsing No
WebInterface No
DefaultAuthType None
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cupsd -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" >"$root/log/cupsd.out" 2>&1 &
    E2E_CUPSD_PID=$!
    for _ in $(seq 100); do [[ -S $CUPS_SOCKET ]] && break; sleep 0.05; done
    [[ -S $CUPS_SOCKET ]] || fail "cupsd did not start: $(cat "$root"/log/*)"
    CUPS_SERVER=$CUPS_SOCKET lpadmin -p "$CUPS_QUEUE" -E -v "capture:$CUPS_OUTPUT" ||
        fail "lpadmin: $(cat "$root"/log/*)"
    CUPS_SERVER=$CUPS_SOCKET lpadmin -d "$CUPS_QUEUE"
}

# Waits until the queue has written every job (at most $1 seconds).
wait_cups_idle() {
    local limit=${1:-20} _
    for _ in $(seq $((limit * 10))); do
        [[ -z $(CUPS_SERVER=$CUPS_SOCKET lpstat -o "$CUPS_QUEUE" 2>/dev/null) ]] && return 0
        sleep 0.1
    done
    fail "jobs still queued after ${limit}s: $(CUPS_SERVER=$CUPS_SOCKET lpstat -o)"
}
