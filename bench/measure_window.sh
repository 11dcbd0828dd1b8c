#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Measures real runs of the release binary in private Xvfb servers, in
# ROUNDS rounds, and prints each round's figures and then their ranges:
#   - CPU share of one core and wake-ups a second while metering at scale 1
#     (1280x1024 screen), scale 3 (2560x1600 screen) and full screen on a
#     1920x1080 screen, and while waiting for a key in the entry dialog and
#     paused at scale 1, each over SECONDS;
#   - the same for a small cost-ticker page (bench/cost_ticker.html) in
#     headed Chromium, when it is installed, and the ratio;
#   - system calls a second while metering (strace -c -f over 10 s);
#   - key-to-screen latency (bench/key_to_screen.py, 30 presses), and from
#     the change of the clock's text to the new clock and amount digits on
#     the screen (bench/clock_to_screen.py, 20 changes);
#   - peak RSS at every scale, the first frame after launch, the waits on a
#     timer a second;
#   - the floors: build/release/bench/wake_floor, which only wakes on a
#     60 Hz grid, and build/release/bench/wake_once, which only wakes once a
#     second on the meter's alarm;
#   - with BASELINE_BIN set to another build of the program, its share while
#     metering and paused at scale 1, for a before-and-after.
#   bench/measure_window.sh [SECONDS] [ROUNDS]      (default 30 and 5)
#   ONLY=full_screen measures only full screen on the 1920x1080 screen (with
#   BASELINE_BIN: that build the same way), for a change to the picture's
#   scaling.
# CPU time is read from the scheduler (/proc/PID/task/*/schedstat), in
# nanoseconds, so that a share of a tenth of a percent is not lost to the
# clock ticks of /proc/PID/stat.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export E2E_BIN=${E2E_BIN:-$root/build/release/src/taxameter}
seconds=${1:-30}
rounds=${2:-5}
source "$root/tests/e2e/lib.sh"

# cpu_ns PID...: nanoseconds the threads of the processes have run, and how
# many times they were put on a core (each wake-up is one).
cpu_ns() {
    local total=0 slices=0 pid file run waited count
    for pid in "$@"; do
        for file in /proc/"$pid"/task/*/schedstat; do
            read -r run waited count <"$file" 2>/dev/null || continue
            total=$((total + run))
            slices=$((slices + count))
        done
    done
    echo "$total $slices"
}
# cpu_share PIDS-COMMAND: the share of one core of the processes that the
# command lists (asked at both ends) over $seconds, then their wake-ups a
# second and the CPU time of each wake-up in microseconds.
cpu_share() {
    local before after
    before=$(cpu_ns $($1))
    sleep "$seconds"
    after=$(cpu_ns $($1))
    awk -v b="$before" -v a="$after" -v s="$seconds" 'BEGIN {
        split(b, x, " "); split(a, y, " "); d = y[1] - x[1]; n = y[2] - x[2]
        printf "%.3f %.1f %.1f", 100 * d / 1e9 / s, n / s, (n > 0 ? d / 1e3 / n : 0) }'
}
# figure NAME "SHARE WAKES PER_WAKE": the share as NAME_pct, the rest as
# NAME_wakes_per_s and NAME_us_per_wake.
figure() {
    local share wakes per_wake
    read -r share wakes per_wake <<<"$2"
    echo "${1}_pct $share ${1}_wakes_per_s $wakes ${1}_us_per_wake $per_wake"
}
app_pid() { echo "$E2E_APP_PID"; }
rss_mb() { awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$E2E_APP_PID/status"; }

# meter SCREEN VAR=value...: the meter metering in a fresh X server.
meter() {
    local screen=$1
    shift
    start_x "$screen"
    launched=$(date +%s%N)
    start_app TAXAMETER_TRACE=1 "$@"
    find_window
    if [[ -n ${MEASURE_DIALOG:-} ]]; then
        sleep 1
        figures+=("$(figure dialog "$(cpu_share app_pid)")")
    fi
    type_text "69.50"; keys Return
    type_text "1"; keys Return
    keys Return
    sleep 2
}
end_meter() {
    keys Escape; sleep 0.3; keys Return; sleep 0.3; keys Escape
    wait_exit 10
    stop_x
}

# Full screen on 1920x1080 only, and the baseline build the same way.
full_screen_round() {
    local figures=()
    meter 1920x1080 TAXAMETER_FULLSCREEN=1
    figures+=("$(figure metering_full_screen "$(cpu_share app_pid)")")
    figures+=("rss_full_screen_mb $(rss_mb)")
    end_meter
    if [[ -n ${BASELINE_BIN:-} ]]; then
        E2E_BIN=$BASELINE_BIN meter 1920x1080 TAXAMETER_FULLSCREEN=1
        figures+=("$(figure baseline_full_screen "$(cpu_share app_pid)")")
        end_meter
    fi
    echo "${figures[*]}"
}

# One line of figures per round, "name value" pairs.
round() {
    if [[ ${ONLY:-} == full_screen ]]; then
        full_screen_round
        return
    fi
    local figures=()
    MEASURE_DIALOG=1 meter 1280x1024
    figures+=("$(figure metering_scale_1 "$(cpu_share app_pid)")")
    keys p
    sleep 1
    figures+=("$(figure paused "$(cpu_share app_pid)")")
    keys x
    sleep 1
    timeout -s INT 10 strace -c -f -p "$E2E_APP_PID" -o "$E2E_DIR/strace" >/dev/null 2>&1 || true
    figures+=("syscalls_per_s $(awk '/ total$/ { printf "%.0f", $4 / 10 }' "$E2E_DIR/strace")")
    sleep 1
    python3 "$root/bench/key_to_screen.py" "$WID" 1 30 >"$E2E_DIR/keys"
    figures+=("key_median_ms $(awk '/median/ { print $5 }' "$E2E_DIR/keys")")
    figures+=("key_max_ms $(awk '/median/ { print $8 }' "$E2E_DIR/keys")")
    python3 "$root/bench/clock_to_screen.py" "$WID" 1 20 >"$E2E_DIR/clock"
    figures+=("clock_digits_median_ms $(awk '/^clock text/ { print $7 }' "$E2E_DIR/clock")")
    figures+=("clock_digits_max_ms $(awk '/^clock text/ { print $10 }' "$E2E_DIR/clock")")
    figures+=("amount_digits_median_ms $(awk '/^amount text/ { print $7 }' "$E2E_DIR/clock")")
    figures+=("amount_digits_max_ms $(awk '/^amount text/ { print $10 }' "$E2E_DIR/clock")")
    figures+=("rss_scale_1_mb $(rss_mb)")
    end_meter
    figures+=("first_frame_ms $((($(awk '/^first frame/ { print $3 }' "$E2E_DIR/stderr") - launched) / 1000000))")
    figures+=("timed_sleeps_per_s $(awk '/^timed sleeps per second/ { print $5 }' "$E2E_DIR/stderr")")

    meter 2560x1600 TAXAMETER_SCALE=3
    figures+=("$(figure metering_scale_3 "$(cpu_share app_pid)")")
    figures+=("rss_scale_3_mb $(rss_mb)")
    end_meter

    meter 1920x1080 TAXAMETER_FULLSCREEN=1
    figures+=("$(figure metering_full_screen "$(cpu_share app_pid)")")
    figures+=("rss_full_screen_mb $(rss_mb)")
    end_meter

    local floor name
    for name in floor once; do
        if [[ $name == floor ]]; then "$root/build/release/bench/wake_floor" & else "$root/build/release/bench/wake_once" & fi
        floor=$!
        sleep 1
        floor_pid() { echo "$floor"; }
        figures+=("$(figure "$name" "$(cpu_share floor_pid)")")
        kill "$floor"
        wait "$floor" 2>/dev/null || true
    done

    if [[ -n ${BASELINE_BIN:-} ]]; then
        E2E_BIN=$BASELINE_BIN meter 1280x1024
        figures+=("$(figure baseline_metering "$(cpu_share app_pid)")")
        keys p
        sleep 1
        figures+=("$(figure baseline_paused "$(cpu_share app_pid)")")
        keys x
        end_meter
    fi

    if [[ -n $chromium ]]; then
        start_x 1280x1024
        setsid "$chromium" "${chromium_flags[@]}" --user-data-dir="$E2E_DIR/chromium" \
            --app="file://$root/bench/cost_ticker.html" >"$E2E_DIR/chromium.log" 2>&1 &
        local leader=$!
        sleep 8
        page_pids() { ps -o pid= -s "$leader" 2>/dev/null || true; }
        figures+=("page_pct $(cpu_share page_pids | cut -d" " -f1)")
        kill -TERM -- "-$leader" 2>/dev/null || true
        wait "$leader" 2>/dev/null || true
        stop_x
    fi
    echo "${figures[*]}"
}

chromium=$(command -v chromium || true)
chromium_flags=(--no-first-run --no-default-browser-check --disable-background-networking --disable-sync
    --disable-component-update --password-store=basic --window-size=640,480 --window-position=0,0)
if [[ $(id -u) == 0 ]]; then chromium_flags+=(--no-sandbox); fi

results=$E2E_DIR/results
for r in $(seq "$rounds"); do
    line=$(round)
    echo "round $r: $line"
    echo "$line" >>"$results"
done
# The range of each figure over the rounds, each round's metering and
# pause beside the floor of the same round, and the page's ratio.
awk 'function note(n, v) {
         if (!(n in low) || v < low[n]) low[n] = v
         if (!(n in high) || v > high[n]) high[n] = v
         if (!(n in seen)) { seen[n] = 1; order[++count] = n } }
     { delete f
       for (i = 1; i < NF; i += 2) { f[$i] = $(i + 1) + 0; note($i, $(i + 1) + 0) }
       if (f["floor_pct"] > 0)
           for (i = 1; i < NF; i += 2)
               if ($i ~ /^(metering|paused).*_pct$/)
                   note(substr($i, 1, length($i) - 4) "_times_floor", sprintf("%.2f", f[$i] / f["floor_pct"]))
       if (f["once_pct"] > 0)
           for (i = 1; i < NF; i += 2)
               if ($i ~ /^metering.*_pct$/)
                   note(substr($i, 1, length($i) - 4) "_times_once", sprintf("%.1f", f[$i] / f["once_pct"]))
       if (f["metering_scale_1_pct"] > 0 && f["baseline_metering_pct"] > 0)
           note("baseline_over_metering", sprintf("%.1f", f["baseline_metering_pct"] / f["metering_scale_1_pct"])) }
     END { for (k = 1; k <= count; k++) printf "%s: %s .. %s\n", order[k], low[order[k]], high[order[k]]
           if ("page_pct" in low && high["metering_scale_1_pct"] > 0)
               printf "page / meter at scale 1: %.0f .. %.0f times\n",
                   low["page_pct"] / high["metering_scale_1_pct"], high["page_pct"] / low["metering_scale_1_pct"] }' \
    "$results"
if [[ -z $chromium ]]; then echo "no chromium installed: the page was not measured"; fi
