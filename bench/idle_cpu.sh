#!/usr/bin/env bash
# The program's CPU at idle, on its third launch (from then on the
# quick-access button pulses until first used), headless, tablet layout.
# Each program is launched twice (PRIOR) to count its launches, then again:
# once the intro has ended and nothing animates, the script marks a file and
# ends, leaving the program to itself;
# the CPU time of all its threads is read from /proc over SECONDS (default
# 10) from a second after the mark. BEFORE, if given, is a script file whose
# lines run before the mark (a screen opened: the book under which the
# button still pulses). The programs take turns RUNS times (default 3).
#
#   bench/idle_cpu.sh BUILD/rodozidi [OTHER/rodozidi ...]
#   RUNS=5 BEFORE=open-book.txt taskset -c 6,7 bench/idle_cpu.sh old/rodozidi new/rodozidi
#
# "core_pct" is the CPU time over the wall time, in per cent of one core.
set -euo pipefail

if [ $# -lt 1 ]; then
    sed -n '2,14p' "$0"
    exit 2
fi
runs=${RUNS:-3}
span=${SECONDS_IDLE:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen EGL_PLATFORM=surfaceless LIBGL_ALWAYS_SOFTWARE=1
unset RODOZIDI_LOG
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

printf '%-60s %4s %10s\n' program run core_pct
for ((run = 1; run <= runs; run++)); do
    for program in "$@"; do
        home="$work/home"
        rm -rf "$home" "$work/marked"
        mkdir -p "$home/config"
        export RODOZIDI_HOME="$home" XDG_CONFIG_HOME="$home/config"
        # Launches that end at once (PRIOR, default 2): the third is the
        # first that pulses; PRIOR=1 measures a main screen without it.
        printf 'wait\nquit\n' >"$work/script"
        for ((launch = 1; launch <= ${PRIOR:-2}; launch++)); do
            RODOZIDI_SCRIPT="$work/script" "$program" >/dev/null 2>&1
        done
        {
            echo wait
            [ -n "${BEFORE:-}" ] && cat "$BEFORE"
            # The welcome fades out over seconds: until then it is not idle.
            for _ in 1 2 3 4 5 6; do echo settle; done
            echo "mark $work/marked"
        } >"$work/script"
        RODOZIDI_SCRIPT="$work/script" "$program" >/dev/null 2>&1 &
        pid=$!
        while [ ! -e "$work/marked" ] && kill -0 "$pid" 2>/dev/null; do
            sleep 0.01
        done
        if [ ! -e "$work/marked" ]; then
            echo "$program did not reach its mark" >&2
            exit 1
        fi
        sleep 1
        t0=$(date +%s%N)
        c0=$(cpu_ticks "$pid")
        sleep "$span"
        c1=$(cpu_ticks "$pid")
        t1=$(date +%s%N)
        # The script has ended (its steps cost nothing now): the program is stopped.
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        awk -v p="$program" -v r="$run" -v c="$((c1 - c0))" -v k="$ticks" -v w="$((t1 - t0))" \
            'BEGIN { printf "%-60s %4d %10.2f\n", p, r, 100 * c / k / (w / 1e9) }'
    done
done
