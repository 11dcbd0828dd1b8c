#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when a source outside src/platform includes an SDL, CUPS, X11 or POSIX
# device header: the meter and the services reach the host only through the
# platform interface.
set -euo pipefail
src=$1
offenders=$(grep -rlE '#[[:space:]]*include[[:space:]]*[<"](SDL2?/|SDL|cups/|X11/|linux/|sys/ioctl|termios)' \
  --include='*.cpp' --include='*.h' "$src" | grep -v "^$src/platform/" || true)
if [[ -n $offenders ]]; then
  echo "host headers outside src/platform:" >&2
  echo "$offenders" >&2
  exit 1
fi
