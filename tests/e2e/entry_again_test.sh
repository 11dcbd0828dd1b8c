#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A rate of 0, or no rate at all, brings both questions back after the key
# wait: the answers typed next appear behind the prompts on rows 7 and 8.
# A real rate then starts the meter: the dialog rows are cleared and the two
# confirmation lines show the rate and the persons.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
start_x
start_app
find_window
rate_prompt="Stundensatz [z.B.: 69.50] "
persons_prompt="Wieviel Personen nehmen an der Sitzung teil  >? "
for answers in "0 3" "- 4" "69.50 2"; do
    read -r rate persons <<<"$answers"
    [[ $rate == - ]] && rate=
    type_text "$rate"
    expect_row 7 8 "$rate_prompt$rate"
    keys Return
    type_text "$persons"
    expect_row 8 8 "$persons_prompt$persons"
    keys Return
    expect_row 9 8 "Eingabetaste startet die Konferenz-Berechnung !"
    keys Return
done
expect_row 11 55 "Startzeit:"
for row in 7 8; do expect_row "$row" 8 "$(printf '%68s' '')"; done
expect_row 9 8 "$(printf '%47s' '')"
expect_row 19 10 "Stundensatz pro Person =   69.50 DM"
expect_row 20 10 "Anzahl der Personen    =    2      "
keys Escape Return Escape
wait_exit 10
expect_status 0
expect_quiet
echo "PASS entry again"
