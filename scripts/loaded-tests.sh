#!/usr/bin/env bash
# Runs a built folder's tests pinned to two cores while a competing load keeps
# the same two cores busy: the program tests must not depend on the machine's
# speed. Usage: scripts/loaded-tests.sh BUILD-DIR CORES [GTEST-FILTER]
#   scripts/loaded-tests.sh build/release 2,3
set -euo pipefail
dir=$1 cores=$2 filter=${3:-}
export QT_QPA_PLATFORM=offscreen EGL_PLATFORM=surfaceless LIBGL_ALWAYS_SOFTWARE=1
export RODOZIDI_CORES=2 LP_NUM_THREADS=2

# One busy loop a core, on the tests' own cores.
load=()
for _ in 1 2; do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  load+=($!)
done
trap 'kill "${load[@]}" 2>/dev/null || true' EXIT

cd "$dir"
status=0
taskset -c "$cores" env ${filter:+GTEST_FILTER="$filter"} \
  ctest --output-on-failure -j 2 --timeout 1200 || status=$?
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
