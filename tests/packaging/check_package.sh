#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# tests/packaging/check_package.sh DEB: checks the Debian package as a
# distribution would: lintian with no error and no warning; its Depends
# name libcups2, which the program loads itself; unpacked into a
# scratch root, the installed program answers --version, --help in German
# under a German locale, and the software
# centre's description, the desktop entry and both manuals pass their
# validators without a remark.
set -euo pipefail
deb=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL package: $*" >&2; exit 1; }

# lintian warns that it runs as root; that is the machine's matter, not the
# package's.
lintian --fail-on error,warning --display-info "$deb" 2> >(grep -v 'running with root privileges' >&2) ||
  fail "lintian"

# The program loads libcups at run time, out of dpkg-shlibdeps' sight: the
# package names it itself, beside the libraries it links.
depends=$(dpkg-deb --field "$deb" Depends)
[[ $depends == *"libcups2 (>= "* && $depends == *libsdl2* ]] || fail "Depends: $depends"

dpkg -x "$deb" "$scratch"
usr=$scratch/usr
version=$(dpkg-deb --field "$deb" Version)
[[ $("$usr/bin/taxameter" --version | head -1) == "taxameter $version" ]] || fail "--version of the installed program"
# The German catalogue is in the package, where the program finds it.
[[ $(LC_ALL= LANGUAGE= LANG=de_DE.UTF-8 "$usr/bin/taxameter" --help | head -1) == "Aufruf: taxameter [OPTION]" ]] ||
  fail "--help of the installed program under a German locale"

# The whole tree: the metainfo, and the desktop entry and icons it names.
appstreamcli validate-tree --no-net --pedantic "$scratch" >"$scratch/out" 2>&1 ||
  { cat "$scratch/out"; fail "metainfo"; }
out=$(desktop-file-validate "$usr/share/applications/taxameter.desktop" 2>&1) || fail "desktop entry: $out"
[[ -z $out ]] || fail "desktop entry: $out"
for page in "$usr/share/man/man1/taxameter.1.gz" "$usr/share/man/de/man1/taxameter.1.gz"; do
  out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
    fail "man $page"
  [[ -z $out ]] || fail "man $page: $out"
done
echo "package: $(basename "$deb"): lintian, --version, metainfo, desktop entry and manuals pass"
