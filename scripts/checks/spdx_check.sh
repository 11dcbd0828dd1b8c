#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails when a source, script, build file or hand-written data file of the
# tree lacks the licence line in its first five lines.
set -euo pipefail
root=$1
line='SPDX-License-Identifier: GPL-2.0-or-later'
cd "$root"
missing=$(find . \( -path './build*' -o -path ./.git -o -path ./tests/fuzz/corpus -o -name node_modules \) -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.py' -o -name '*.cmake' -o -name CMakeLists.txt \
       -o -name '*.in' -o -name '*.desktop' -o -name '*.svg' -o -name '*.js' -o -name '*.mjs' -o -name '*.html' \
       -o -name '*.css' -o -path './scripts/*' -o -path './.ci/*' \) \
    -print | sort | while read -r file; do
      head -5 "$file" | grep -qF "$line" || echo "${file#./}"
    done)
if [[ -n $missing ]]; then
  echo "no '$line' near the top of these files (put it first, after a #! or" >&2
  echo "<?xml or <!doctype line, in the file's own comment form):" >&2
  echo "$missing" >&2
  exit 1
fi
