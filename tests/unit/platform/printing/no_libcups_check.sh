#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when the program is linked against libcups: it loads the library
# itself when a run first prints through CUPS, so that runs that do not
# print never map it and the libraries it brings.
set -euo pipefail
needed=$(readelf --dynamic "$1" | grep '(NEEDED)' || true)
[[ $needed == *'[libc.so.6]'* ]] || { echo "no libraries read from $1: $needed" >&2; exit 1; }
if [[ $needed == *libcups* ]]; then
  echo "$1 is linked against libcups:" >&2
  echo "$needed" >&2
  exit 1
fi
