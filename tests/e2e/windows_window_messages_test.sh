#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build under Wine: what Windows sends the host's window and
# console that cannot be made to happen here (a change of the display's
# DPI, the session's end, a console's Ctrl+C), sent to a real host's window
# by window_messages_test.exe, each of its tests in a process of its own.
# Then the running program is told that the session ends, while metering:
# it ends normally, status 0, nothing said, nothing printed. And the
# program started from a test's console ends with status 0 for its Ctrl+C.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screen.sh"
e2e_wine || { echo "SKIP: the Windows build's test"; exit 77; }
tests=${E2E_BUILD_DIR:?}/tests/unit/platform/windows/window_messages_test.exe
start_x
"$E2E_ROOT/scripts/wine-run" --copy-prefix "$E2E_BUILD_DIR/wine-prefix" "$E2E_DIR/wine"
run_tests() { WINEPREFIX="$E2E_DIR/wine" timeout 60 "$E2E_ROOT/scripts/wine-run" "$tests" "$@"; }
names=$(run_tests --gtest_list_tests | tr -d '\r' | awk '/^[^ ]/ {suite = $1} /^  / && $1 !~ /^DISABLED_/ {print suite $1}')
[[ -n $names ]] || fail "no tests listed"
for name in $names; do
    run_tests --gtest_filter="$name" >"$E2E_DIR/out" 2>&1 || fail "$name: $(cat "$E2E_DIR/out")"
done
start_app TAXAMETER_PRINTER="file:$E2E_DIR/report.prn"
begin_meeting
run_tests --gtest_also_run_disabled_tests --gtest_filter=RunningProgram.DISABLED_IsToldTheSessionEnds >"$E2E_DIR/out" 2>&1 ||
    fail "telling the program: $(cat "$E2E_DIR/out")"
wait_exit 10
expect_status 0
expect_quiet
[[ ! -e $E2E_DIR/report.prn ]] || fail "something was printed"
# The program started from a console is ended by the console's Ctrl+C.
TAXAMETER_PROGRAM=$E2E_BIN TAXAMETER_SCALE=1 XDG_CONFIG_HOME="$E2E_DIR/no-config" \
    run_tests --gtest_also_run_disabled_tests --gtest_filter=RunningProgram.DISABLED_EndsForACtrlCOnItsConsole \
    >"$E2E_DIR/out" 2>&1 || fail "Ctrl+C on the program's console: $(cat "$E2E_DIR/out")"
echo "PASS windows_window_messages ($(wc -w <<<"$names") tests)"
