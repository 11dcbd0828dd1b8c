#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build's report through the Windows spooler, which Wine hands
# to the CUPS server that CUPS_SERVER names: with TAXAMETER_PRINTER unset
# the default printer, then printer:NAME, each time one RAW job of the
# report's code page 437 bytes, byte for byte what the Linux build writes
# to a file, titled with the meeting's date and start time.
source "$(dirname "$0")/lib.sh"
e2e_wine || { echo "SKIP: the Windows build only"; exit 77; }
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/report.sh"
source "$(dirname "$0")/cups_server.sh"
start_cupsd
start_x
unset TAXAMETER_PRINTER LPDEST PRINTER
client=(HOME="$E2E_DIR" CUPS_SERVERROOT="$E2E_DIR/client" CUPS_SERVER="$CUPS_SOCKET")
mkdir -p "$E2E_DIR/client"
for printer in "" "printer:$CUPS_QUEUE"; do
    : >"$CUPS_OUTPUT"
    : >"$CUPS_OUTPUT.args"
    start_app "${client[@]}" ${printer:+TAXAMETER_PRINTER="$printer"}
    run_printing_meeting
    wait_exit 20
    expect_status 0
    expect_quiet
    wait_cups_idle 20
    [[ -s $CUPS_OUTPUT ]] || fail "${printer:-the default printer}: the queue received nothing"
    start=$(sed -n 10p "$CUPS_OUTPUT" | tr -d '\r'); start=${start#     Startzeit: }
    day=today
    [[ $(date -d "$start" +%s) -le $(date +%s) ]] || day=yesterday
    [[ $(head -1 "$CUPS_OUTPUT.args") == "Sitzungstaxameter $(date -d "$day $start" +%d.%m.%Y) $start" ]] ||
        fail "job title: $(head -1 "$CUPS_OUTPUT.args")"
    check_report "$CUPS_OUTPUT" || fail "${printer:-the default printer}: the job is not the report"
done
echo "PASS windows print spooler"
