#!/usr/bin/env bash
# Time from launch to the first frame shown, windowed (under xvfb-run, so Mesa's llvmpipe) and
# headless.
#
#   bench/scripts/first-frame.sh [BINARY] [RUNS]     (defaults: build/rollway, 7)
#
# The launch time is taken just before the program is started; the program writes the
# wall-clock time at which its first frame was shown (ROLLWAY_PRINT_FIRST_FRAME). Windowed runs
# are made with an empty shader cache (the first launch on a machine) and with the cache the
# previous launch left ($XDG_CACHE_HOME/rollway). Prints the median and the range in ms.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$root/build/rollway}
runs=${2:-7}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One launch, with the display already up; prints milliseconds to the first frame.
once() {
  local start shown
  start=$(date +%s.%N)
  shown=$(ROLLWAY_PRINT_FIRST_FRAME=1 "$@" --frames 1 2>&1 >/dev/null | sed -n 's/^rollway: first frame shown at //p')
  [[ -n $shown ]] || { echo "no first frame reported by: $*" >&2; exit 1; }
  awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}

summary() {
  sort -n | awk '{ v[NR] = $1 } END { printf "median %.1f ms (%.1f to %.1f, %d runs)\n", v[int((NR + 1) / 2)], v[1], v[NR], NR }'
}

# The display is started once, outside the measured launches.
display=:$((300 + RANDOM % 300))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$scratch"' EXIT
sleep 1

echo -n "window, empty shader cache: "
for ((i = 0; i < runs; i++)); do
  rm -rf "$scratch/cache"
  DISPLAY=$display XDG_CACHE_HOME=$scratch/cache once "$bin" --data-dir "$scratch/data"
done | summary
echo -n "window, shader cache of the previous launch: "
DISPLAY=$display XDG_CACHE_HOME=$scratch/cache once "$bin" --data-dir "$scratch/data" >/dev/null
for ((i = 0; i < runs; i++)); do
  DISPLAY=$display XDG_CACHE_HOME=$scratch/cache once "$bin" --data-dir "$scratch/data"
done | summary
echo -n "headless: "
for ((i = 0; i < runs; i++)); do
  XDG_CACHE_HOME=$scratch/cache once "$bin" --headless --data-dir "$scratch/data"
done | summary
