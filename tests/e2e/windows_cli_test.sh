#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build's command line under Wine: --help and --version answer
# on standard output with plain LF line ends (binary, as on Linux), though
# the program is built for the GUI subsystem; anything else names itself on
# standard error (its control characters escaped) and ends with status 2.
source "$(dirname "$0")/lib.sh"
e2e_wine || { echo "SKIP: the Windows build only"; exit 77; }
run() { "$E2E_ROOT/scripts/wine-run" "$E2E_BIN" "$@"; }
export WINEPREFIX=$E2E_DIR/wine
"$E2E_ROOT/scripts/wine-run" --copy-prefix "${E2E_BUILD_DIR:-$(dirname "$(dirname "$E2E_BIN")")}/wine-prefix" "$WINEPREFIX"
run --help >"$E2E_DIR/help" || fail "--help failed"
{ grep -q "^Usage: taxameter " "$E2E_DIR/help" && grep -q "TAXAMETER_PRINTER" "$E2E_DIR/help"; } || fail "--help: $(cat "$E2E_DIR/help")"
run --version >"$E2E_DIR/version" || fail "--version failed"
[[ $(head -1 "$E2E_DIR/version") =~ ^taxameter\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version: $(cat "$E2E_DIR/version")"
! grep -q $'\r' "$E2E_DIR/help" "$E2E_DIR/version" || fail "CR LF line ends on standard output"
status=0
run --frobnicate >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
[[ $status == 2 && ! -s $E2E_DIR/out ]] || fail "--frobnicate gave status $status"
[[ $(head -1 "$E2E_DIR/err") == "taxameter: unrecognized option '--frobnicate'" ]] || fail "--frobnicate: $(cat "$E2E_DIR/err")"
run $'--\e[2Jx' >/dev/null 2>"$E2E_DIR/err" || true
[[ $(head -1 "$E2E_DIR/err") == "taxameter: unrecognized option '--\\e[2Jx'" ]] || fail "not escaped: $(cat -A "$E2E_DIR/err")"
echo "PASS windows cli"
