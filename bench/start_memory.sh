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
# loop after the window's first paint, and then quits. "first_paint_s" is the
# wall time from the start to the mark; "peak_rss_mb" the largest resident
# set of the whole run (GNU time); "cpu_s" user + system time of the run.
set -euo pipefail

if [ $# -lt 1 ]; then
    sed -n '2,13p' "$0"
    exit 2
fi
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen EGL_PLATFORM=surfaceless LIBGL_ALWAYS_SOFTWARE=1
unset RODOZIDI_LOG

printf '%-60s %4s %14s %12s %8s\n' program run first_paint_s peak_rss_mb cpu_s
for ((run = 1; run <= runs; run++)); do
    for program in "$@"; do
        home="$work/home"
        rm -rf "$home" "$work/marked"
        mkdir -p "$home/config"
        printf 'mark %s\nquit\n' "$work/marked" >"$work/script"
        start=$(date +%s%N)
        RODOZIDI_HOME="$home" XDG_CONFIG_HOME="$home/config" RODOZIDI_SCRIPT="$work/script" \
            /usr/bin/time -f '%M %U %S' -o "$work/time" "$program" >/dev/null 2>&1 &
        pid=$!
        while [ ! -e "$work/marked" ] && kill -0 "$pid" 2>/dev/null; do
            sleep 0.002
        done
        marked=$(date +%s%N)
        wait "$pid" || true
        if [ ! -e "$work/marked" ]; then
            echo "$program did not reach its first step" >&2
            exit 1
        fi
        read -r rss user sys <"$work/time"
        awk -v p="$program" -v r="$run" -v s="$start" -v m="$marked" -v k="$rss" -v u="$user" -v y="$sys" \
            'BEGIN { printf "%-60s %4d %14.3f %12.0f %8.2f\n", p, r, (m - s) / 1e9, k / 1024, u + y }'
    done
done
