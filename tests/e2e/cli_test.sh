#!/usr/bin/env bash
# The command line and the desktop files: --help and --version answer on
# standard output; anything else is a usage error with status 2; without a
# display the program says why and ends with error 5; cmake --install puts
# the program, the desktop entry, the icon and the man page in place.
source "$(dirname "$0")/lib.sh"

out=$("$E2E_BIN" --help) || fail "--help failed"
[[ $out == usage:* && $out == *TAXAMETER_PRINTER* ]] || fail "--help: $out"
[[ $("$E2E_BIN" --version) =~ ^taxameter\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version"
for args in "-x" "--help --version" "foo"; do
    status=0
    # shellcheck disable=SC2086
    "$E2E_BIN" $args >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
    [[ $status == 2 ]] || fail "'$args' gave status $status"
    [[ ! -s $E2E_DIR/out && $(cat "$E2E_DIR/err") == usage:* ]] || fail "'$args' printed the wrong things"
done

status=0
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= SDL_AUDIODRIVER=dummy "$E2E_BIN" 2>"$E2E_DIR/err" || status=$?
[[ $status == 5 ]] || fail "without a display: status $status"
grep -qE '^taxameter: no display available' "$E2E_DIR/err" || fail "no reason given: $(cat "$E2E_DIR/err")"
grep -qE '^Error 5 at pgm-ctr: [0-9]+$' "$E2E_DIR/err" || fail "no report: $(cat "$E2E_DIR/err")"

if [[ -n ${E2E_BUILD_DIR:-} ]]; then
    DESTDIR="$E2E_DIR/root" cmake --install "$E2E_BUILD_DIR" --prefix /usr >/dev/null
    for f in bin/taxameter share/applications/taxameter.desktop \
             share/icons/hicolor/scalable/apps/taxameter.svg share/man/man1/taxameter.1; do
        [[ -e $E2E_DIR/root/usr/$f ]] || fail "not installed: $f"
    done
    grep -q '^Exec=taxameter$' "$E2E_DIR/root/usr/share/applications/taxameter.desktop" || fail "desktop entry"
fi
echo "PASS cli"
