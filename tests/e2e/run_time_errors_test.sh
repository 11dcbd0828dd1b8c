#!/usr/bin/env bash
# Run-time errors reached by typing: a rate of 1E39 cannot be stored in
# single precision, nor can a rate of 1E38 times 10 persons. Each ends with
# the report "Error 6 at pgm-ctr: N" on standard error, the window closed,
# and exit status 6.
source "$(dirname "$0")/lib.sh"
start_x
for answers in "1E39 1" "1E38 10"; do
    read -r rate persons <<<"$answers"
    start_app
    find_window
    type_text "$rate"; keys Return
    # A rate too large ends the program before the second question.
    if kill -0 "$E2E_APP_PID" 2>/dev/null; then sleep 0.5; fi
    # The product is formed after the key that follows both answers.
    if kill -0 "$E2E_APP_PID" 2>/dev/null; then type_text "$persons"; keys Return Return; fi
    wait_exit 10
    expect_status 6
    grep -qxE 'Error 6 at pgm-ctr: [0-9]+' "$E2E_DIR/stderr" || fail "$answers: report was: $(cat "$E2E_DIR/stderr")"
    if xdotool search --name '^Sitzungstaxameter$' >/dev/null 2>&1; then fail "window left open"; fi
done
echo "PASS run_time_errors"
