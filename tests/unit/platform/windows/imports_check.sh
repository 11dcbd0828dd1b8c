#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# imports_check.sh PROGRAM.exe: the program runs on a bare Windows: it
# imports Windows' own DLLs only (no libstdc++, libgcc or winpthreads DLL)
# and is built for the GUI subsystem.
set -euo pipefail
dump=$(x86_64-w64-mingw32-objdump -p "$1")
imports=$(awk '/DLL Name:/ {print toupper($3)}' <<<"$dump" | sort -u)
allowed="GDI32.DLL KERNEL32.DLL MSVCRT.DLL UCRTBASE.DLL USER32.DLL WINMM.DLL WINSPOOL.DRV"
for dll in $imports; do
  [[ " $allowed " == *" $dll "* ]] || { echo "imports $dll" >&2; exit 1; }
done
grep -q 'Subsystem.*(Windows GUI)' <<<"$dump" || { echo "not a GUI program" >&2; exit 1; }
echo "imports: $(echo $imports)"
