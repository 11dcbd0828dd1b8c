#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Measures real runs of the release binary on Wayland, on the compositor the
# end-to-end tests use (weston's kiosk shell on its X11 backend in a
# private Xvfb, tests/e2e/wayland.sh), in ROUNDS rounds, and prints each
# round's figures and then their ranges:
#   - CPU share of one core and wake-ups a second while waiting for a key in
#     the entry dialog, metering and paused, on an output of 640x480, and
#     metering on one of 1920x1080 (the kiosk shell makes every window fill
#     its output, so that is the window in full screen), each over SECONDS;
#     every thread counted, the main thread's wake-ups and those of all the
#     others apart, and how many threads there are;
#   - the peak RSS on either output;
#   - with BASELINE_BIN set to another build of the program, its figures
#     metering and paused on 640x480, in the same rounds.
#   bench/measure_wayland.sh [SECONDS] [ROUNDS]      (default 30 and 5)
# CPU time is read from the scheduler (/proc/PID/task/*/schedstat), in
# nanoseconds, with the times each thread was put on a core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export E2E_BIN=${E2E_BIN:-$root/build/release/src/taxameter}
seconds=${1:-30}
rounds=${2:-5}
source "$root/tests/e2e/lib.sh"
source "$root/tests/e2e/wayland.sh"

# threads_ns: nanoseconds run and times put on a core, of the main thread
# and of the other threads together, and the number of threads.
threads_ns() {
    local task run waited count main_run=0 main_count=0 other_run=0 other_count=0 threads=0
    for task in /proc/"$E2E_APP_PID"/task/*; do
        read -r run waited count <"$task/schedstat" 2>/dev/null || continue
        threads=$((threads + 1))
        if [[ ${task##*/} == "$E2E_APP_PID" ]]; then
            main_run=$run main_count=$count
        else
            other_run=$((other_run + run)) other_count=$((other_count + count))
        fi
    done
    echo "$main_run $main_count $other_run $other_count $threads"
}
# measure NAME: NAME_pct (all threads), NAME_main_wakes_per_s,
# NAME_other_wakes_per_s and NAME_threads over $seconds.
measure() {
    local before after
    before=$(threads_ns)
    sleep "$seconds"
    after=$(threads_ns)
    awk -v b="$before" -v a="$after" -v s="$seconds" -v n="$1" 'BEGIN {
        split(b, x, " "); split(a, y, " ")
        printf "%s_pct %.3f %s_main_wakes_per_s %.2f %s_other_wakes_per_s %.2f %s_threads %d",
            n, 100 * (y[1] - x[1] + y[3] - x[3]) / 1e9 / s, n, (y[2] - x[2]) / s, n, (y[4] - x[4]) / s, n, y[5] }'
}
rss_mb() { awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$E2E_APP_PID/status"; }

# meter PREFIX WIDTH HEIGHT [dialog]: the meter on a fresh compositor with
# an output of that size, metering (after measuring the entry dialog's key
# wait, when asked); ends with the program paused when PREFIX_paused is
# wanted, else ended.
meter() {
    local prefix=$1
    start_x 2560x1600
    WAYLAND_WIDTH=$2 WAYLAND_HEIGHT=$3 start_wayland
    start_wayland_app TAXAMETER_TRACE=1
    local i
    for i in $(seq 600); do grep -q '^first frame ' "$E2E_DIR/stderr" && break; sleep 0.05; done
    grep -q '^first frame ' "$E2E_DIR/stderr" || fail "no first frame on Wayland: $(cat "$E2E_DIR/stderr")"
    sleep 1
    if [[ ${4:-} == dialog ]]; then figures+=("$(measure "${prefix}dialog")"); fi
    type_text "69.50"; keys Return
    type_text "1"; keys Return
    keys Return
    sleep 2
    figures+=("$(measure "${prefix}metering_$2x$3")")
    figures+=("${prefix}rss_$2x$3_mb $(rss_mb)")
}
end_meter() {
    keys Escape; sleep 0.3; keys Return; sleep 0.3; keys Escape
    wait_exit 10
    stop_wayland
    stop_x
}
pause_meter() {
    keys p
    sleep 1
    figures+=("$(measure "${1}paused")")
    keys x
    sleep 0.3
}

round() {
    local figures=()
    meter "" 640 480 dialog
    pause_meter ""
    end_meter
    meter "" 1920 1080
    end_meter
    if [[ -n ${BASELINE_BIN:-} ]]; then
        E2E_BIN=$BASELINE_BIN meter baseline_ 640 480
        pause_meter baseline_
        end_meter
    fi
    echo "${figures[*]}"
}

results=$E2E_DIR/results
for r in $(seq "$rounds"); do
    line=$(round)
    echo "round $r: $line"
    echo "$line" >>"$results"
done
awk '{ for (i = 1; i < NF; i += 2) {
           n = $i; v = $(i + 1) + 0
           if (!(n in low) || v < low[n]) low[n] = v
           if (!(n in high) || v > high[n]) high[n] = v
           if (!(n in seen)) { seen[n] = 1; order[++count] = n } } }
     END { for (k = 1; k <= count; k++) printf "%s: %s .. %s\n", order[k], low[order[k]], high[order[k]] }' "$results"
