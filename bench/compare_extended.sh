#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# bench/compare_extended.sh [REPETITIONS]: the formatting benchmarks of the
# release build (long double, the x87 unit) and of the portable build
# (PortableExtended) side by side, medians in nanoseconds, and how many
# times slower the portable type is. Builds both first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
repetitions=${1:-5}
"$root/scripts/build" release format_bench >/dev/null
"$root/scripts/build" portable format_bench >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for kind in release portable; do
  "$root/build/$kind/bench/format_bench" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/$kind.json"
done
python3 - "$out/release.json" "$out/portable.json" <<'PY'
import json, sys
def medians(path):
    runs = json.load(open(path))["benchmarks"]
    return {r["run_name"]: r["real_time"] for r in runs if r.get("aggregate_name") == "median"}
x87, portable = medians(sys.argv[1]), medians(sys.argv[2])
print("%-28s %14s %18s %7s" % ("benchmark (median, ns)", "long double", "PortableExtended", "ratio"))
for name, time in x87.items():
    print("%-28s %14.1f %18.1f %6.2fx" % (name, time, portable[name], portable[name] / time))
PY
