#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# "n" and "N" at the printer question end the program without printing;
# the question comes after F2, after a letter and after an arrow key alike.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
start_x
for case in "F2 n" "a N" "Down n"; do
    read -r option answer <<<"$case"
    start_app TAXAMETER_PRINTER="file:$E2E_DIR/report.prn"
    begin_meeting
    keys Escape
    expect_row 14 55 "Endzeit:"
    keys Return
    expect_row 28 5 "<F2>  Ergebnisse drucken             "
    keys "$option"
    expect_row 29 5 "Drucker bereit (J/N)? "
    type_text "$answer"
    wait_exit 10
    expect_status 0
    expect_quiet
    [[ ! -e $E2E_DIR/report.prn ]] || fail "$option, then $answer printed"
done
echo "PASS no report"
