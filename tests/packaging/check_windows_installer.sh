#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# check_windows_installer.sh SETUP.exe ZIP: under Wine (a prefix of its
# own), the installer installs silently for the current user (/CurrentUser:
# the user's programs folder, the Start menu and HKCU's Uninstall list) and
# for all users (/AllUsers, and /S alone for an administrator: Program
# Files and HKLM), each time with LIESMICH.txt, the example settings and the
# Start-menu folder linking them; the installed program answers --version;
# the Uninstall key carries version, publisher, icon and size; the silent
# uninstaller takes its own install and leaves nothing behind but the
# user's settings. The installer's script speaks German and English; setup
# and uninstaller carry the meter's icon; the zip holds the program, its
# licence, the read-me and the example settings.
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

# Every text of the installer's own is there in German and in English.
nsi=$root/packaging/windows/taxameter.nsi
grep -q '^!insertmacro MUI_LANGUAGE "German"$' "$nsi" || fail "the installer has no German pages"
english=$(grep -c '^LangString [A-Za-z]* ${LANG_ENGLISH} ' "$nsi")
german=$(grep -c '^LangString [A-Za-z]* ${LANG_GERMAN} ' "$nsi")
((english > 0 && german == english)) || fail "$english English and $german German texts"
grep -q '^LangString StartProgram ${LANG_GERMAN} "${NAME} starten"$' "$nsi" || fail "no 'Sitzungstaxameter starten'"

# Every image of the meter's icon is among FILE's resources.
has_meter_icon() {
    python3 - "$root/src/platform/windows/taxameter.ico" "$1" <<'PY'
import struct, sys
icon, program = (open(path, "rb").read() for path in sys.argv[1:])
count = struct.unpack_from("<H", icon, 4)[0]
for entry in range(count):
    size, offset = struct.unpack_from("<II", icon, 6 + 16 * entry + 8)
    if icon[offset:offset + size] not in program:
        sys.exit(1)
PY
}
has_meter_icon "$setup" || fail "the setup does not carry the meter's icon"

user=$WINEPREFIX/drive_c/users/$(id -un)
homepage=$(sed -n 's/^set(TAXAMETER_HOMEPAGE "\(.*\)")$/\1/p' "$root/CMakeLists.txt")
key='[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sitzungstaxameter]'
# The values of the Uninstall key in a registry file of the prefix.
uninstall_key() {
    timeout 60 /usr/lib/wine/wineserver --wait
    key=$key awk '/^\[/ { on = index($0, ENVIRON["key"]) == 1 } on && NF' "$1"
}
# A settings file of the user's, which no uninstaller may take.
settings=$user/AppData/Roaming/taxameter/taxameter.conf
mkdir -p "$(dirname "$settings")"
echo "scale = 1" >"$settings"

# MODE FOLDER WINDOWS-FOLDER START-MENU REGISTRY-FILE SETUP-ARGUMENTS...
check_install() {
    local mode=$1 folder=$2 windows_folder=$3 menu=$4 registry=$5
    shift 5
    wine "$setup" "$@" || fail "$mode: the setup ended with status $?"
    for f in taxameter.exe COPYING LICENSE.txt LIESMICH.txt taxameter.conf uninstall.exe; do
        [[ -f $folder/$f ]] || fail "$mode: $f not installed: $(ls "$folder" 2>&1)"
    done
    for f in Sitzungstaxameter LIESMICH Beispiel-Einstellungen; do
        [[ -f $menu/Sitzungstaxameter/$f.lnk ]] || fail "$mode: no Start-menu link $f: $(ls "$menu/Sitzungstaxameter" 2>&1)"
    done
    has_meter_icon "$folder/uninstall.exe" || fail "$mode: the uninstaller does not carry the meter's icon"
    [[ $(head -c 3 "$folder/LIESMICH.txt") == $'\xef\xbb\xbf' ]] && grep -q $'^Tasten\r$' "$folder/LIESMICH.txt" ||
        fail "$mode: LIESMICH.txt is not the German read-me in UTF-8 with CR LF"
    local version
    version=$(wine "$windows_folder\\taxameter.exe" --version | head -1)
    [[ $version == "taxameter "[0-9]* ]] || fail "$mode: the installed program answers '$version'"
    # As the registry file writes it: \ doubled, ö as \xf6.
    local values escaped=${windows_folder//\\/\\\\}
    escaped=${escaped//ö/\\xf6}
    values=$(uninstall_key "$registry")
    for value in '"DisplayName"="Sitzungstaxameter"' "\"DisplayVersion\"=\"${version#taxameter }\"" \
                 '"Publisher"="The Sitzungstaxameter developers"' "\"URLInfoAbout\"=\"$homepage\"" "\"DisplayIcon\"=\"$escaped\\\\taxameter.exe,0\"" \
                 "\"QuietUninstallString\"=\"\\\"$escaped\\\\uninstall.exe\\\" /S\""; do
        grep -qxF "$value" <<<"$values" || fail "$mode: the Uninstall key lacks $value: $values"
    done
    # The program and the rest take some hundreds of kilobytes.
    [[ $values =~ \"EstimatedSize\"=dword:([0-9a-f]{8}) ]] && (( 16#${BASH_REMATCH[1]} > 100 )) ||
        fail "$mode: no EstimatedSize: $values"
    # The uninstaller runs a copy of itself and returns at once: the
    # prefix's wineserver ends once the copy has ended too.
    wine "$windows_folder\\uninstall.exe" /S
    timeout 60 /usr/lib/wine/wineserver --wait
    [[ ! -e $folder ]] || fail "$mode: left behind: $(ls "$folder")"
    [[ ! -e $menu/Sitzungstaxameter ]] || fail "$mode: the Start-menu folder is left behind"
    [[ -z $(uninstall_key "$registry") ]] || fail "$mode: the Uninstall key is left behind"
    [[ $(cat "$settings") == "scale = 1" ]] || fail "$mode: the user's settings are gone"
    echo "$mode: $version"
}

check_install "current user" "$user/AppData/Local/Programs/Sitzungstaxameter" \
    "C:\\users\\$(id -un)\\AppData\\Local\\Programs\\Sitzungstaxameter" \
    "$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs" "$WINEPREFIX/user.reg" /S /CurrentUser
[[ -z $(uninstall_key "$WINEPREFIX/system.reg") ]] || fail "the current user's install wrote to HKLM"
all_users=("$WINEPREFIX/drive_c/Program Files/Sitzungstaxameter" "C:\\Program Files\\Sitzungstaxameter"
           "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" "$WINEPREFIX/system.reg")
check_install "all users" "${all_users[@]}" /S /AllUsers
# Wine's user is an administrator: /S alone installs for all users.
check_install "default" "${all_users[@]}" /S
# A folder of one's own, named outside ASCII.
check_install "another folder" "$WINEPREFIX/drive_c/Taxameter-Jörg" "C:\\Taxameter-Jörg" \
    "$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs" "$WINEPREFIX/user.reg" /S /CurrentUser "/D=C:\\Taxameter-Jörg"

# Both installs side by side: each uninstaller takes its own, whatever the
# default for an administrator.
mine=$user/AppData/Local/Programs/Sitzungstaxameter
wine "$setup" /S /CurrentUser
wine "$setup" /S /AllUsers
wine "C:\\users\\$(id -un)\\AppData\\Local\\Programs\\Sitzungstaxameter\\uninstall.exe" /S
timeout 60 /usr/lib/wine/wineserver --wait
[[ ! -e $mine && -n $(uninstall_key "$WINEPREFIX/system.reg") && -f ${all_users[0]}/taxameter.exe ]] ||
    fail "the current user's uninstaller did not take its own install alone"
[[ -z $(uninstall_key "$WINEPREFIX/user.reg") ]] || fail "the current user's Uninstall key is left behind"
wine "${all_users[1]}\\uninstall.exe" /S
timeout 60 /usr/lib/wine/wineserver --wait
[[ ! -e ${all_users[0]} && -z $(uninstall_key "$WINEPREFIX/system.reg") ]] || fail "the all-users uninstaller left its install"

listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[[ $listing == "COPYING LICENSE.txt LIESMICH.txt taxameter.conf taxameter.exe " ]] || fail "the zip holds: $listing"
echo "PASS windows installer"
