#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes data/icons/NxN.png: data/taxameter.svg drawn at each size of the
# hicolor icon theme. Needs rsvg-convert (Debian package librsvg2-bin). Run
# by hand after changing the icon; the build installs the committed pictures.
#     tools/make_icons.sh
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 16 24 32 48 64 128 256; do
  # Each size is drawn from the vector picture, none scaled from another.
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "data/icons/${size}x${size}.png" data/taxameter.svg
done
