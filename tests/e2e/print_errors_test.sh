#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Printers that fail: a CUPS server that is not running times out (error
# 24); a queue that refuses the job, a file in a folder that does not
# exist and a full device are I/O errors (57). Each ends the program with
# the reason in plain words (German under a German locale), a line naming
# the printer and the system's reason (the system's words in German too,
# umlauts intact), then its error line, on standard error; the window shows
# the error line, the plain words in German, the 22 lines of the report
# that could not be printed and "Eine Taste schließt das Fenster." as the
# text screen, until a key; the exit status is the error number.
# The Windows build under Wine prints through Wine's spooler: a printer it
# does not know (no CUPS server to ask) is a time-out, a queue that refuses
# the job an I/O error, each with the spooler's words.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/report.sh"
source "$(dirname "$0")/cups_server.sh"
start_x

# expect_print_error NUMBER REASON PRINTER_LINE VAR=value...: a meeting
# that answers "j" at the printer question ends with error NUMBER; the
# window's second row says REASON (the German plain words); standard error
# has the plain words in the user's language (LANG from VAR=value), then
# the line PRINTER_LINE (an extended regular expression).
expect_print_error() {
    local number=$1 reason=$2 line=$3; shift 3
    start_app "$@"
    run_printing_meeting 1
    expect_error_screen "$number"
    # The report as the screen shows it, back in code page 437 with CR LF.
    shot "$E2E_DIR/screen.png"
    python3 "$E2E_READER" rows "$E2E_DIR/screen.png" 3 24 | iconv -f UTF-8 -t CP437 | sed 's/$/\r/' >"$E2E_DIR/shown.prn"
    check_report "$E2E_DIR/shown.prn" trimmed
    [[ $(python3 "$E2E_READER" rows "$E2E_DIR/screen.png" 2 2) == "Drucken fehlgeschlagen: $reason" ]] ||
        fail "the reason row reads: $(python3 "$E2E_READER" rows "$E2E_DIR/screen.png" 2 2)"
    [[ $(python3 "$E2E_READER" rows "$E2E_DIR/screen.png" 25 25) == "Eine Taste schließt das Fenster." ]] ||
        fail "no hint in row 25: $(python3 "$E2E_READER" rows "$E2E_DIR/screen.png" 25 25)"
    [[ $(python3 "$E2E_READER" rows "$E2E_DIR/screen.png" 26 30 | tr -d '\n') == "" ]] ||
        fail "more on the screen than the report line, the reason, the report and the hint"
    keys space
    wait_exit 20
    expect_status "$number"
    local plain="Printing failed"
    [[ " $* " == *" LANG=de_DE.UTF-8 "* ]] && plain="Drucken fehlgeschlagen"
    lines_are <(tail -n 3 "$E2E_DIR/stderr") "taxameter: ${plain}[^[:cntrl:]]*" "taxameter: $line" "Error $number at pgm-ctr: [0-9]+" ||
        fail "expected the plain words, the printer line and the error $number line, got: $(cat "$E2E_DIR/stderr")"
}

if e2e_wine; then
    expect_print_error 24 "Windows kennt keinen Drucker dieses Namens." "printer printer:Taxameter: .+" \
        TAXAMETER_PRINTER=printer:Taxameter CUPS_SERVER="$E2E_DIR/no-server.sock" HOME="$E2E_DIR"
    start_cupsd
    CUPS_SERVER=$CUPS_SOCKET cupsreject "$CUPS_QUEUE"
    expect_print_error 57 "Der Druckspooler hat den Druckauftrag abgelehnt." "printer printer:$CUPS_QUEUE: .+" \
        TAXAMETER_PRINTER="printer:$CUPS_QUEUE" CUPS_SERVER="$CUPS_SOCKET" CUPS_SERVERROOT="$E2E_DIR" HOME="$E2E_DIR"
else
    # CUPS not running: the same plain words on screen whatever the
    # locale; on standard error in German under a German locale (installed
    # or not).
    for lang in de_DE.UTF-8 C; do
        expect_print_error 24 "Der Druckdienst CUPS antwortet nicht oder läuft nicht." \
            "printer cups:Taxameter: cannot reach the server $E2E_DIR/no-server.sock: .+" \
            TAXAMETER_PRINTER=cups:Taxameter CUPS_SERVER="$E2E_DIR/no-server.sock" HOME="$E2E_DIR" LANG=$lang LC_ALL= LANGUAGE=
    done
    start_cupsd
    CUPS_SERVER=$CUPS_SOCKET cupsreject "$CUPS_QUEUE"
    expect_print_error 57 "CUPS hat den Druckauftrag abgelehnt." "printer cups:$CUPS_QUEUE: .+" \
        TAXAMETER_PRINTER="cups:$CUPS_QUEUE" CUPS_SERVER="$CUPS_SOCKET" HOME="$E2E_DIR"
fi
[[ ! -s $CUPS_OUTPUT ]] || fail "a refused queue printed"
expect_print_error 57 "Druckgerät oder Datei (oder ihr Ordner) fehlt." \
    "printer file:$E2E_DIR/missing/report.prn: No such file or directory" \
    TAXAMETER_PRINTER="file:$E2E_DIR/missing/report.prn"
[[ ! -e $E2E_DIR/missing ]] || fail "the missing folder was created"
if ! e2e_wine; then
    # The system's own reason in German with its umlauts, under a German
    # locale that is not even installed.
    expect_print_error 57 "Schreiben auf Druckgerät oder Datei ging schief." \
        "printer /dev/full: Auf dem Gerät ist kein Speicherplatz mehr verfügbar" \
        TAXAMETER_PRINTER=/dev/full LANG=de_DE.UTF-8 LC_ALL= LANGUAGE=
fi
echo "PASS print_errors"
