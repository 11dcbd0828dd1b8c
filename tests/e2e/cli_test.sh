#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The command line: --help and --version answer on standard output in the
# GNU form, and fail with status 1 and a message when it cannot be written;
# anything else names itself (escaped), points to --help and ends with
# status 2, in German too; the help fits 80 columns in both languages;
# without a display the program says why and ends with error 5; cmake
# --install puts the program and its desktop files in place, and the
# uninstall target takes them away again.
source "$(dirname "$0")/lib.sh"
# English unless a case asks for German, whatever the caller's locale.
export LC_ALL= LANGUAGE= LANG=C

out=$(LC_ALL= LANGUAGE= LANG=C "$E2E_BIN" --help) || fail "--help failed"
[[ $out == "Usage: taxameter "* && $out == *TAXAMETER_PRINTER* && $out == *"Report bugs"* ]] || fail "--help: $out"
# German under a German locale, also where that locale is not installed:
# the messages need only the catalogue.
out=$(LC_ALL= LANGUAGE= LANG=de_DE.UTF-8 "$E2E_BIN" --help) || fail "--help failed"
[[ $out == "Aufruf: taxameter "* && $out == *"während sie läuft"* && $out == *"Fehler melden"* ]] || fail "German --help: $out"
# Every line of the help in both languages stays short of the 80th column.
for lang in C de_DE.UTF-8; do
    width=$(LC_ALL= LANGUAGE= LANG=$lang "$E2E_BIN" --help | LC_ALL=C.UTF-8 wc -L)
    ((width < 80)) || fail "--help under LANG=$lang has a line of $width columns"
done
out=$(LC_ALL= LANGUAGE= LANG=de_DE.UTF-8 "$E2E_BIN" --version) || fail "--version failed"
[[ $out == *"Lizenz GPLv2+"* ]] || fail "German --version: $out"
out=$("$E2E_BIN" --version) || fail "--version failed"
[[ $(head -1 <<<"$out") =~ ^taxameter\ [0-9]+\.[0-9]+\.[0-9]+$ && $out == *"GPL version 2 or later"* ]] ||
    fail "--version: $out"
[[ $("$E2E_BIN" --vers | head -1) == "$(head -1 <<<"$out")" ]] || fail "--vers is not --version"

# ARGS|what standard error names
while IFS='|' read -r args named; do
    status=0
    # shellcheck disable=SC2086
    "$E2E_BIN" $args >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
    [[ $status == 2 && ! -s $E2E_DIR/out ]] || fail "'$args' gave status $status"
    [[ $(head -1 "$E2E_DIR/err") == "taxameter: $named" &&
       $(tail -1 "$E2E_DIR/err") == "Try 'taxameter --help' for more information." ]] ||
        fail "'$args' printed: $(cat "$E2E_DIR/err")"
done <<'CASES'
--frobnicate|unrecognized option '--frobnicate'
--help=x|unrecognized option '--help=x'
-x|invalid option -- 'x'
foo --help|extra operand 'foo'
-- foo|extra operand 'foo'
CASES

# An argument is echoed as one line without its control characters; the
# refusal is German under a German locale.
status=0
LC_ALL= LANGUAGE= LANG=de_DE.UTF-8 "$E2E_BIN" $'--\e]0;owned\a\e[2Jx\ny' >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
# shellcheck disable=SC1111 # German quotation marks are the text itself
[[ $status == 2 && $(cat "$E2E_DIR/err") == "taxameter: unbekannte Option „--\\e]0;owned\\x07\\e[2Jx\\x0ay“
Weitere Informationen mit „taxameter --help“." ]] || fail "German refusal, escaped: $(cat -A "$E2E_DIR/err")"
status=0
LC_ALL= LANGUAGE= LANG=de_DE.UTF-8 "$E2E_BIN" -ü >/dev/null 2>"$E2E_DIR/err" || status=$?
# shellcheck disable=SC1111 # German quotation marks are the text itself
[[ $status == 2 && $(head -1 "$E2E_DIR/err") == "taxameter: ungültige Option -- „ü“" ]] ||
    fail "German -ü: $(cat -A "$E2E_DIR/err")"

# Nothing written is a failure: a full disk, a closed standard output.
for option in --help --version; do
    status=0
    "$E2E_BIN" "$option" >/dev/full 2>"$E2E_DIR/err" || status=$?
    [[ $status == 1 && $(cat "$E2E_DIR/err") == "taxameter: write error: No space left on device" ]] ||
        fail "$option >/dev/full: status $status, $(cat "$E2E_DIR/err")"
    status=0
    "$E2E_BIN" "$option" >&- 2>"$E2E_DIR/err" || status=$?
    [[ $status == 1 && $(cat "$E2E_DIR/err") == "taxameter: write error: "* ]] ||
        fail "$option >&-: status $status, $(cat "$E2E_DIR/err")"
done

# Without a display (and without XDG_RUNTIME_DIR, whose absence the Wayland
# library would otherwise complain of), the reason and the report are all.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR SDL_VIDEODRIVER= SDL_AUDIODRIVER=dummy "$E2E_BIN" \
    2>"$E2E_DIR/err" || status=$?
[[ $status == 5 ]] || fail "without a display: status $status"
[[ $(sed -n 1p "$E2E_DIR/err") == "taxameter: no display available"* ]] || fail "no reason given: $(cat "$E2E_DIR/err")"
[[ $(sed -n 2p "$E2E_DIR/err") =~ ^Error\ 5\ at\ pgm-ctr:\ [0-9]+$ ]] || fail "no report: $(cat "$E2E_DIR/err")"
[[ $(wc -l <"$E2E_DIR/err") == 2 ]] || fail "more than the reason and the report: $(cat "$E2E_DIR/err")"

if [[ -n ${E2E_BUILD_DIR:-} ]]; then
    root=$E2E_DIR/root
    DESTDIR=$root cmake --install "$E2E_BUILD_DIR" --prefix /usr >/dev/null
    for f in bin/taxameter share/applications/taxameter.desktop share/metainfo/org.example.taxameter.metainfo.xml \
             share/icons/hicolor/scalable/apps/taxameter.svg share/icons/hicolor/16x16/apps/taxameter.png \
             share/icons/hicolor/256x256/apps/taxameter.png share/man/man1/taxameter.1.gz \
             share/man/de/man1/taxameter.1.gz share/doc/taxameter/copyright; do
        [[ -e $root/usr/$f ]] || fail "not installed: $f"
    done
    grep -q '^Exec=taxameter$' "$root/usr/share/applications/taxameter.desktop" || fail "desktop entry"
    # The German manual tells the help's language as it is.
    help_item=$(zcat "$root/usr/share/man/de/man1/taxameter.1.gz" | sed -n '/^\.B \\-\\-help$/,/^\.TP/p')
    [[ $help_item == *Deutsch* && $help_item != *"auf Englisch"* ]] || fail "German manual on --help: $help_item"
    DESTDIR=$root cmake --build "$E2E_BUILD_DIR" --target uninstall >/dev/null
    left=$(find "$root" -type f)
    [[ -z $left ]] || fail "left after uninstall: $left"
fi
echo "PASS cli"
