#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build's settings as a Windows user has them, under Wine: the
# settings file in the user's roaming application data folder
# (%APPDATA%\taxameter\taxameter.conf) is read, its lines named by that
# path; its "printer = file:..." with a folder outside the ANSI code page
# gets the report, byte for byte; a printer the spooler does not know,
# named outside the ANSI code page, is named at start, and the meter runs
# as ever. A settings file with Notepad's byte order mark, or in its
# "Unicode" (UTF-16), is read as it is; one that is a folder, or a line with
# a NUL byte, is named in one line; `LPT1` (without a colon) that is not
# there and a `file:` name too long for Windows are named at start. With
# standard error no console, the start's lines are also kept in
# %LOCALAPPDATA%\taxameter\warnings.log.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
source "$(dirname "$0")/report.sh"
e2e_wine || { echo "SKIP: the Windows build only"; exit 77; }
unset TAXAMETER_PRINTER
start_x
"$E2E_ROOT/scripts/wine-run" --copy-prefix "${E2E_BUILD_DIR:-$(dirname "$(dirname "$E2E_BIN")")}/wine-prefix" "$E2E_DIR/wine"
roaming=$(find "$E2E_DIR/wine/drive_c/users" -mindepth 3 -maxdepth 3 -path '*/AppData/Roaming' ! -path '*/Public/*' | head -1)
[[ -n $roaming ]] || fail "no roaming application data folder in the prefix"
user=$(basename "$(dirname "$(dirname "$roaming")")")
mkdir -p "$roaming/taxameter" "$E2E_DIR/Grüße € Łódź"
cat >"$roaming/taxameter/taxameter.conf" <<CONF
# the meeting room's printer
printer = file:$E2E_DIR/Grüße € Łódź/bericht.prn
colour = red
CONF

start_app
run_printing_meeting 1
wait_exit 20
expect_status 0
check_report "$E2E_DIR/Grüße € Łódź/bericht.prn" || exit $?
expected="taxameter: C:\\users\\$user\\AppData\\Roaming\\taxameter\\taxameter.conf:3: unknown setting \"colour\" (known: printer, scale, fill, fullscreen); the line is skipped"
[[ $(cat "$E2E_DIR/stderr") == "$expected" ]] || fail "standard error: $(cat "$E2E_DIR/stderr")"
# Standard error is no console: the start's lines are kept in the local
# application data folder too.
log=$(dirname "$roaming")/Local/taxameter/warnings.log
[[ $(cat "$log" 2>&1) == "$expected" ]] || fail "the warnings log: $(cat "$log" 2>&1)"

conf=$roaming/taxameter/taxameter.conf
for encoding in UTF-8-BOM UTF-16LE-BOM; do
    report="$E2E_DIR/Grüße € Łódź/$encoding.prn"
    if [[ $encoding == UTF-8-BOM ]]; then
        printf '\xef\xbb\xbfprinter = file:%s\r\n' "$report" >"$conf"
    else
        { printf '\xff\xfe'; printf 'printer = file:%s\r\n' "$report" | iconv -f UTF-8 -t UTF-16LE; } >"$conf"
    fi
    start_app
    run_printing_meeting 1
    wait_exit 20
    expect_status 0
    check_report "$report" || exit $?
    expect_quiet
    [[ ! -e $log ]] || fail "$encoding: a start without warnings left the last one's log: $(cat "$log")"
done

# starts_with_line LINE [VARIABLE=VALUE...]: the meter, started with those
# settings, shows its window with LINE alone on standard error; it is closed.
starts_with_line() {
    local line=$1
    shift
    start_app "$@"
    find_window
    expect_row 7 8 "Stundensatz [z.B.: 69.50]"
    [[ $(cat "$E2E_DIR/stderr") == "$line" ]] || fail "standard error: $(cat "$E2E_DIR/stderr"), expected: $line"
    python3 "$(dirname "$0")/close_window.py" "$WID"
    wait_exit 10
    expect_status 0
}
windows_conf="C:\\users\\$user\\AppData\\Roaming\\taxameter\\taxameter.conf"
printf 'printer = file:C:\\a\0b.prn\r\n' >"$conf"
starts_with_line "taxameter: $windows_conf:1: the line holds a NUL byte; the line is skipped"
rm "$conf"
mkdir "$conf"
starts_with_line "taxameter: $windows_conf is a folder, not a file; the settings file is skipped"
rmdir "$conf"
starts_with_line "taxameter: TAXAMETER_PRINTER=printer:Büro Łódź: Windows has no printer Büro Łódź; the report cannot be printed there" \
    TAXAMETER_PRINTER="printer:Büro Łódź"
starts_with_line "taxameter: TAXAMETER_PRINTER=LPT1: does not exist; the report cannot be printed there" TAXAMETER_PRINTER=LPT1
long="C:\\$(printf 'x%.0s' $(seq 300)).prn"
starts_with_line "taxameter: TAXAMETER_PRINTER=file:$(printf 'C:\\%s…' "$(printf 'x%.0s' $(seq 72))"): its name is too long for Windows; the report cannot be printed there" \
    TAXAMETER_PRINTER="file:$long"
echo "PASS windows_settings"
