#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when the meter or a service computes in long double (or calls a
# <cmath> function on it) instead of Extended: long double is the 80-bit
# format only on x86, and elsewhere the digits would change.
set -euo pipefail
src=$1
offenders=$(grep -rnE 'long double|[0-9.]L\b' --include='*.cpp' --include='*.h' "$src/meter" "$src/services" |
  grep -v "^$src/services/extended/" || true)
if [[ -n $offenders ]]; then
  echo "long double outside services/extended/extended.h:" >&2
  echo "$offenders" >&2
  exit 1
fi
