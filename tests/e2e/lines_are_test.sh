#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# lines_are, the check of the tests' standard error, against a table of
# outputs: only the expected lines, whole and in order, pass. No X server.
source "$(dirname "$0")/lib.sh"

patterns=("taxameter: printer cups:Taxameter: the server /tmp/cups\.sock did not answer Create-Job within 5 s"
    "Error 24 at pgm-ctr: [0-9]+")
printer="taxameter: printer cups:Taxameter: the server /tmp/cups.sock did not answer Create-Job within 5 s"
# expected result, then the output (its lines joined with |).
cases=(
    "pass|$printer|Error 24 at pgm-ctr: 40"
    "fail|"
    "fail|taxameter: something else entirely"
    "fail|$printer"
    "fail|Error 24 at pgm-ctr: 40"
    "fail|$printer|Error 57 at pgm-ctr: 40"
    "fail|${printer/did not answer/took no byte for}|Error 24 at pgm-ctr: 40"
    "fail|$printer|Error 24 at pgm-ctr: 40|taxameter: one line more"
    "fail|Error 24 at pgm-ctr: 40|$printer"
    "fail|$printer (Connection refused)|Error 24 at pgm-ctr: 40"
    "fail|a prefix $printer|Error 24 at pgm-ctr: 40"
    "fail|$printer|Error 24 at pgm-ctr: "
)
failures=0
for case in "${cases[@]}"; do
    expected=${case%%|*}
    output=${case#*|}
    if [[ -n $output ]]; then printf '%s\n' "${output//|/$'\n'}" >"$E2E_DIR/stderr"; else : >"$E2E_DIR/stderr"; fi
    got=fail
    lines_are "$E2E_DIR/stderr" "${patterns[@]}" && got=pass
    if [[ $got != "$expected" ]]; then
        echo "FAIL: expected $expected, got $got for: $output" >&2
        failures=$((failures + 1))
    fi
done
((failures == 0)) || exit 1
echo "PASS lines_are (${#cases[@]} cases)"
