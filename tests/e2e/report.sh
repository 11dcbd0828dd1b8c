# SPDX-License-Identifier: GPL-2.0-or-later
# Helpers of the printing end-to-end tests: a meeting that prints its
# report, and the check of the report's bytes. Source after lib.sh and
# screen.sh.

E2E_RATE_LINES_7_TO_8=(
    "     Stundensatz pro Person      69.50 DM"
    "     Anzahl der Personen          1      "
)

# reach_printer_question [SECONDS]: a meeting at rate 69.50 with one
# person, SECONDS (3) long (30 s on a clock sped up ten times), ended with
# Escape; a key for the results, F2: the printer question shows. Each key
# waits until the screen shows that the one before it was taken, so a slow
# machine loses none.
reach_printer_question() {
    begin_meeting 69.50 1
    sleep "${1:-3}"
    keys Escape
    expect_row 26 46 "ENDSUMME DM"
    keys Return
    expect_row 28 5 "<F2>  Ergebnisse drucken"
    keys F2
    expect_row 29 5 "Drucker bereit (J/N)? "
}

# run_printing_meeting [SECONDS]: the same, and "j" at the question.
run_printing_meeting() {
    reach_printer_question "$@"
    type_text j
}

# expected_report START END ADDITIONS: the report's code page 437 bytes for
# the meeting above, whose total is ADDITIONS times the cost per second.
expected_report() {
    local sep cents total
    sep="     $(printf '\xc4%.0s' $(seq 44))"
    cents=$((($3 * 1930556 + 500000) / 1000000))
    total=$(printf '%d.%02d' $((cents / 100)) $((cents % 100)))
    printf '%s\r\n' "" "" \
        "     SITZUNGSTAXAMETERPROGRAMM - Talvoro-SOFTWARE" "$sep" "" "" \
        "${E2E_RATE_LINES_7_TO_8[@]}" "" \
        "     Startzeit: $1" "       Endzeit: $2" "" \
        "     Kosten pro Sekunde           0.02 DM" "" \
        "     Kosten pro Minute            1.16 DM" "" \
        "     Kosten pro Stunde           69.50 DM" "" "" \
        "$(printf '                     ENDSUMME %8s DM' "$total")" "" "$sep"
}

# check_report FILE [trimmed]: FILE must hold exactly the report, in code
# page 437; with "trimmed", as read from the screen: without the blanks at
# the ends of the lines.
# The total adds the cost per second once per second seen, the first
# included; the start and end times are read just before the first and
# just after the last pass, so a second that begins in between makes one
# addition fewer than the times say. Both counts are exact reports.
# Returns 77 (skipped) when only the number templates are wrong because
# the formatting service is still its stand-in.
check_report() {
    local file=$1 start end additions
    [[ -s $file ]] || fail "no report in $file"
    start=$(sed -n 10p "$file" | tr -d '\r'); start=${start#     Startzeit: }
    end=$(sed -n 11p "$file" | tr -d '\r'); end=${end#       Endzeit: }
    [[ $start =~ ^[0-9]{2}:[0-9]{2}:[0-9]{2}$ && $end =~ ^[0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] ||
        fail "no start and end time in the report: $(od -c "$file" | head -20)"
    additions=$(($(seconds_of "$end") - $(seconds_of "$start") + 1))
    for n in "$additions" $((additions - 1)); do
        expected_report "$start" "$end" "$n" >"$E2E_DIR/expected.prn"
        if [[ ${2:-} == trimmed ]]; then sed -i 's/ *\r$/\r/' "$E2E_DIR/expected.prn"; fi
        cmp -s "$file" "$E2E_DIR/expected.prn" && return 0
    done
    if sed -n 7p "$file" | grep -q '#'; then
        # Lines 7, 8, 13, 15, 17 and 20 come from number templates.
        diff <(sed '7d;8d;13d;15d;17d;20d' "$file") <(sed '7d;8d;13d;15d;17d;20d' "$E2E_DIR/expected.prn") >&2 ||
            fail "report differs outside the template lines"
        echo "SKIP template lines: number templates are the stand-in (LEAD: must pass once format is merged)"
        return 77
    fi
    diff <(od -c "$file") <(od -c "$E2E_DIR/expected.prn") >&2 || true
    fail "report differs from the expected bytes"
}
