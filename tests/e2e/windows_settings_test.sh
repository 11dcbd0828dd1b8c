#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build's settings as a Windows user has them, under Wine: the
# settings file in the user's roaming application data folder
# (%APPDATA%\taxameter\taxameter.conf) is read, its lines named by that
# path; its "printer = file:..." with a folder outside the ANSI code page
# gets the report, byte for byte; a printer the spooler does not know,
# named outside the ANSI code page, is named at start, and the meter runs
# as ever.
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

rm "$roaming/taxameter/taxameter.conf"
start_app TAXAMETER_PRINTER="printer:Büro Łódź"
find_window
expect_row 7 8 "Stundensatz [z.B.: 69.50]"
line="taxameter: TAXAMETER_PRINTER=printer:Büro Łódź: Windows has no printer Büro Łódź; the report cannot be printed there"
[[ $(cat "$E2E_DIR/stderr") == "$line" ]] || fail "standard error: $(cat "$E2E_DIR/stderr")"
python3 "$(dirname "$0")/close_window.py" "$WID"
wait_exit 10
expect_status 0
echo "PASS windows_settings"
