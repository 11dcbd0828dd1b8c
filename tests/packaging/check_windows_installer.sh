#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# check_windows_installer.sh SETUP.exe ZIP: the installer installs silently
# under Wine (a prefix of its own), the installed program answers
# --version, the Start-menu shortcut is there, and the silent uninstaller
# leaves nothing behind; the zip holds the program and its licence.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
setup=$1
zip=$2
work=$(mktemp -d /tmp/taxameter-setup.XXXXXX)
export WINEPREFIX=$work/prefix
cleanup() { timeout 10 /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
template=$root/build/windows/wine-prefix
"$root/scripts/wine-run" --copy-prefix "$template" "$WINEPREFIX"
wine() { timeout 120 "$root/scripts/wine-run" "$@"; }

folder=$WINEPREFIX/drive_c/Program\ Files/Sitzungstaxameter
shortcut=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Sitzungstaxameter.lnk
wine "$setup" /S
[[ -f $folder/taxameter.exe && -f $folder/COPYING && -f $folder/uninstall.exe ]] || fail "not installed: $(ls "$folder" 2>&1)"
[[ -f $shortcut ]] || fail "no Start-menu shortcut"
version=$(wine "C:\\Program Files\\Sitzungstaxameter\\taxameter.exe" --version | head -1)
[[ $version == "taxameter "[0-9]* ]] || fail "the installed program answers '$version'"
# The uninstaller runs a copy of itself and returns at once: the prefix's
# wineserver ends once the copy has ended too.
wine "C:\\Program Files\\Sitzungstaxameter\\uninstall.exe" /S
timeout 60 /usr/lib/wine/wineserver --wait
[[ ! -e $folder ]] || fail "left behind: $(ls "$folder")"
[[ ! -e $shortcut ]] || fail "the shortcut is left behind"
listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[[ $listing == "COPYING LICENSE.txt taxameter.exe " ]] || fail "the zip holds: $listing"
echo "PASS windows installer ($version)"
