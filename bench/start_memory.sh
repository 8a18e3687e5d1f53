#!/usr/bin/env bash
# Start to first paint and peak resident memory of the program as a desktop
# runs it (tablet layout, resolution 4), headless. Each program is started
# RUNS times (default 5), the programs taking turns, so a load that comes and
# goes falls on all of them alike.
#
#   bench/start_memory.sh BUILD/rodozidi [OTHER/rodozidi ...]
#   RUNS=8 taskset -c 0,1 bench/start_memory.sh old/rodozidi new/rodozidi
#
# The program's script marks a file at its first step, which runs on the main
# loop after the window's first paint, and quits 3.5 s after. "first_paint_s"
# is the wall time from the start to the mark; "rss_3s_mb" the resident set
# 3 s after the start; "peak_rss_mb" the largest resident set of the whole run
# (GNU time); "cpu_s" user + system time of the run. build/release/bench/
# bare_window is the yardstick: a bare Qt window of the same size, which
# follows the same script's mark and quits at once.
set -euo pipefail

if [ $# -lt 1 ]; then
    sed -n '2,16p' "$0"
    exit 2
fi
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen EGL_PLATFORM=surfaceless LIBGL_ALWAYS_SOFTWARE=1
unset RODOZIDI_LOG

printf '%-60s %4s %14s %10s %12s %8s\n' program run first_paint_s rss_3s_mb peak_rss_mb cpu_s
for ((run = 1; run <= runs; run++)); do
    for program in "$@"; do
        home="$work/home"
        rm -rf "$home" "$work/marked"
        mkdir -p "$home/config"
        printf 'mark %s\npause 3.5\nquit\n' "$work/marked" >"$work/script"
        start=$(date +%s%N)
        RODOZIDI_HOME="$home" XDG_CONFIG_HOME="$home/config" RODOZIDI_SCRIPT="$work/script" \
            /usr/bin/time -f '%M %U %S' -o "$work/time" "$program" >/dev/null 2>&1 &
        pid=$!
        while [ ! -e "$work/marked" ] && kill -0 "$pid" 2>/dev/null; do
            sleep 0.002
        done
        marked=$(date +%s%N)
        # GNU time's child: the program itself.
        child=$(pgrep -P "$pid" | head -1 || true)
        rss3=-
        while [ -n "$child" ] && kill -0 "$child" 2>/dev/null; do
            if [ $(($(date +%s%N) - start)) -ge 3000000000 ]; then
                rss3=$(awk '/^VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$child/status" 2>/dev/null || echo -)
                break
            fi
            sleep 0.01
        done
        wait "$pid" || true
        if [ ! -e "$work/marked" ]; then
            echo "$program did not reach its first step" >&2
            exit 1
        fi
        read -r rss user sys <"$work/time"
        awk -v p="$program" -v r="$run" -v s="$start" -v m="$marked" -v k="$rss" -v u="$user" -v y="$sys" -v t="$rss3" \
            'BEGIN { printf "%-60s %4d %14.3f %10s %12.0f %8.2f\n", p, r, (m - s) / 1e9, t, k / 1024, u + y }'
    done
done
