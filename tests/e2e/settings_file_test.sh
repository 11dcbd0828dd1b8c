#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The settings file, $XDG_CONFIG_HOME/taxameter/taxameter.conf: its
# "printer = file:..." line prints there; a line with an unknown key and a
# line that is no setting are named on standard error, each in one line,
# and skipped, and the run goes on; TAXAMETER_PRINTER wins over the file.
# A "cups:" queue that the server does not know is named at start, in
# German under a German locale; the meter runs as ever.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/report.sh"
source "$(dirname "$0")/cups_server.sh"
unset TAXAMETER_PRINTER
start_x
config=$E2E_DIR/config
mkdir -p "$config/taxameter"
file=$config/taxameter/taxameter.conf
cat >"$file" <<CONF
# the meeting room's printer
printer = file:$E2E_DIR/from-file.prn
colour = red
fullscreen
CONF

start_app XDG_CONFIG_HOME="$config" LANG=C LC_ALL= LANGUAGE=
run_printing_meeting 1
wait_exit 20
expect_status 0
check_report "$E2E_DIR/from-file.prn" || exit $?
expected="taxameter: $file:3: unknown setting \"colour\" (known: printer, scale, fill, fullscreen); the line is skipped
taxameter: $file:4: \"fullscreen\" is no setting (key = value); the line is skipped"
[[ $(cat "$E2E_DIR/stderr") == "$expected" ]] || fail "standard error: $(cat "$E2E_DIR/stderr")"

start_app XDG_CONFIG_HOME="$config" TAXAMETER_PRINTER="file:$E2E_DIR/from-environment.prn"
run_printing_meeting 1
wait_exit 20
expect_status 0
check_report "$E2E_DIR/from-environment.prn" || exit $?
[[ $(wc -c <"$E2E_DIR/from-file.prn") == $(wc -c <"$E2E_DIR/from-environment.prn") ]] ||
    fail "the file's printer got a second report"

start_cupsd
printf 'printer = cups:nope\n' >"$file"
for lang in de_DE.UTF-8 C; do
    start_app XDG_CONFIG_HOME="$config" CUPS_SERVER="$CUPS_SOCKET" HOME="$E2E_DIR" LANG=$lang LC_ALL= LANGUAGE=
    find_window
    expect_row 7 8 "Stundensatz [z.B.: 69.50]"
    if [[ $lang == C ]]; then
        line="taxameter: $file:1: printer = cups:nope: the CUPS server $CUPS_SOCKET has no queue nope; the report cannot be printed there"
    else
        line="taxameter: $file:1: printer = cups:nope: der CUPS-Server $CUPS_SOCKET hat keine Warteschlange nope; dorthin lässt sich der Bericht nicht drucken"
    fi
    [[ $(cat "$E2E_DIR/stderr") == "$line" ]] || fail "$lang: standard error: $(cat "$E2E_DIR/stderr")"
    python3 "$(dirname "$0")/close_window.py" "$WID"
    wait_exit 10
    expect_status 0
done
echo "PASS settings_file"
