#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The settings file, $XDG_CONFIG_HOME/taxameter/taxameter.conf: its
# "printer = file:..." line prints there; a line with an unknown key and a
# line that is no setting are named on standard error, each in one line,
# and skipped, and the run goes on; TAXAMETER_PRINTER wins over the file.
# A "cups:" queue that the server does not know is named at start, in
# German under a German locale; the meter runs as ever.
# Standard error is no terminal here, so the start's lines are also kept in
# $XDG_STATE_HOME/taxameter/warnings.log, and a start without any removes it.
# A settings file that is a FIFO nobody writes, /dev/zero, a folder or 10 MB
# of junk is named in one line and the window comes within 2 s, with the
# defaults; one with a UTF-8 byte order mark or in UTF-16 is read as it is.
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
log=$XDG_STATE_HOME/taxameter/warnings.log
[[ $(cat "$log") == "$expected" ]] || fail "the warnings log: $(cat "$log" 2>&1)"

start_app XDG_CONFIG_HOME="$config" TAXAMETER_PRINTER="file:$E2E_DIR/from-environment.prn"
run_printing_meeting 1
wait_exit 20
expect_status 0
check_report "$E2E_DIR/from-environment.prn" || exit $?
[[ $(wc -c <"$E2E_DIR/from-file.prn") == $(wc -c <"$E2E_DIR/from-environment.prn") ]] ||
    fail "the file's printer got a second report"

# the_window_within_2s LINE: the meter, started just now, shows its window
# within 2 s (find_window's last 0.2 s of steadiness aside) and has said
# LINE alone on standard error; it is closed.
the_window_within_2s() {
    find_window
    local took=$((($(date +%s%N) - started) / 1000000 - 200))
    ((took <= 2000)) || fail "the window took $took ms: $1"
    expect_row 7 8 "Stundensatz [z.B.: 69.50]"
    [[ $(cat "$E2E_DIR/stderr") == "$1" ]] || fail "standard error: $(cat "$E2E_DIR/stderr"), expected: $1"
    python3 "$(dirname "$0")/close_window.py" "$WID"
    wait_exit 10
    expect_status 0
}
refused=("$file is a FIFO, not a file" "$file is a device, not a file" "$file is a folder, not a file"
    "$file is larger than 64 kB")
for i in 0 1 2 3; do
    rm -rf "$file"
    case $i in
        0) mkfifo "$file" ;;
        1) ln -s /dev/zero "$file" ;;
        2) mkdir "$file" ;;
        3) { yes 'junk = 1 and more junk' || true; } | head -c 10M >"$file" ;;
    esac
    started=$(date +%s%N)
    start_app XDG_CONFIG_HOME="$config" LANG=C LC_ALL= LANGUAGE=
    the_window_within_2s "taxameter: ${refused[i]}; the settings file is skipped"
done
started=$(date +%s%N)
start_app XDG_CONFIG_HOME="$config" LANG=de_DE.UTF-8 LC_ALL= LANGUAGE=
the_window_within_2s "taxameter: $file ist größer als 64 kB; die Einstellungsdatei wird übergangen"

# Notepad's byte order mark, and its "Unicode" (UTF-16, little end first):
# the printer line counts, a name outside ASCII included.
for encoding in UTF-8-BOM UTF-16LE-BOM; do
    report="$E2E_DIR/bericht-$encoding-für-Büro.prn"
    if [[ $encoding == UTF-8-BOM ]]; then
        printf '\xef\xbb\xbfprinter = file:%s\r\n' "$report" >"$file"
    else
        printf '\xff\xfe' >"$file"
        printf 'printer = file:%s\r\n' "$report" | iconv -f UTF-8 -t UTF-16LE >>"$file"
    fi
    start_app XDG_CONFIG_HOME="$config" LANG=C LC_ALL= LANGUAGE=
    run_printing_meeting 1
    wait_exit 20
    expect_status 0
    check_report "$report" || exit $?
    expect_quiet
    [[ ! -e $log ]] || fail "$encoding: a start without warnings left the last one's log: $(cat "$log")"
done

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
