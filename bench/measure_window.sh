#!/usr/bin/env bash
# Measures a real run of the release binary in an Xvfb window: CPU share of
# one core while metering and while paused, peak RSS, the time from process
# start to the first presented frame, and passes per second.
#   bench/measure_window.sh [SECONDS]      (default 30 per phase)
# Prints one line per figure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export E2E_BIN=${E2E_BIN:-$root/build/release/src/taxameter}
seconds=${1:-30}
source "$root/tests/e2e/lib.sh"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$E2E_APP_PID/stat"; }
# CPU share of one core over $1 seconds, in percent.
cpu_share() {
    local before after
    before=$(cpu_ticks)
    sleep "$1"
    after=$(cpu_ticks)
    awk -v d=$((after - before)) -v t="$ticks" -v s="$1" 'BEGIN { printf "%.2f", 100 * d / t / s }'
}

start_x
launched=$(date +%s%N)
start_app TAXAMETER_TRACE=1
find_window
type_text "69.50"; keys Return
type_text "1"; keys Return
keys Return
sleep 1
metering=$(cpu_share "$seconds")
keys p
sleep 1
paused=$(cpu_share "$seconds")
keys x
rss=$(awk '/VmHWM/ {print $2}' "/proc/$E2E_APP_PID/status")
keys Escape; sleep 0.3; keys Return; sleep 0.3; keys Escape
wait_exit 10
first=$(awk '/^first frame/ {print $3}' "$E2E_DIR/stderr")
passes=$(awk '/^passes per second/ {print $4}' "$E2E_DIR/stderr")
echo "cpu while metering: ${metering} % of one core over ${seconds} s"
echo "cpu while paused: ${paused} % of one core over ${seconds} s"
echo "peak rss: $((rss / 1024)) MB (${rss} kB)"
if [[ -n $first ]]; then echo "first frame: $(((first - launched) / 1000000)) ms after launch"; fi
if [[ -n $passes ]]; then echo "passes per second while metering: ${passes}"; fi
