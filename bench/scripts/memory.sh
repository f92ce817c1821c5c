#!/usr/bin/env bash
# Resident memory of the game over whole level chains.
#
#   bench/scripts/memory.sh [BINARY]     (default: build/rollway)
#
# Headless: the expert bot plays sky:1-50, water:1-23 and pixel:1-53; for each chain it prints
# the peak RSS (VmHWM when the run ends) and, for Sky, the RSS read from /proc just after the
# bot's result line of levels 5, 49 and 50 (the program may end before the last is read).
# Windowed (under xvfb-run, llvmpipe): the peak RSS of 600 frames from launch (loading bar,
# menu, the Sky levels built) and of the bot playing sky:1-3 in the window, both with the
# shader caches a first start filled. Figures in MiB.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$root/build/rollway}
mib() { awk '{printf "%.1f", $1 / 1024}'; }
# The windowed runs keep their save and shader cache here, not in the user's folders.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs the program, prints "after N: RSS" for each bot line whose level is asked for, then the
# peak. The program's stdout is line-buffered so each line arrives as the level ends.
rss_run() {
  local levels=$1; shift
  local out; out=$(mktemp)
  stdbuf -oL "$@" >"$out.log" 2>"$out.err" &
  local runner=$! pid=$! hwm=0 seen=0
  # Under xvfb-run the game is a child of the runner.
  if [[ $1 == xvfb-run ]]; then
    local name; name=$(basename "$bin" | cut -c1-15)
    pid=""
    while [[ -z $pid ]] && kill -0 "$runner" 2>/dev/null; do
      sleep 0.01
      pid=$(pgrep -P "$runner" -x "$name" || true)
    done
  fi
  while [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; do
    if [[ -r /proc/$pid/status ]]; then
      local now; now=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
      [[ -n $now ]] && hwm=$now
      local count; count=$(grep -c ': won \|: LOST' "$out.log" 2>/dev/null || true)
      while ((seen < count)); do
        seen=$((seen + 1))
        for l in $levels; do
          if ((seen == l)); then
            local rss; rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
            if [[ -n $rss ]]; then
              echo "  RSS after level $l: $(echo "$rss" | mib) MiB"
              ((rss > hwm)) && hwm=$rss
            else
              # The last level's line can come just before the program ends.
              echo "  RSS after level $l: not read, the run had ended"
            fi
          fi
        done
      done
    fi
    sleep 0.02
  done
  wait "$runner" && rc=0 || rc=$?
  echo "  peak RSS: $(echo "$hwm" | mib) MiB (exit $rc, $(grep -c ': won ' "$out.log") levels won)"
  rm -f "$out" "$out.log" "$out.err"
}

# CHAINS and WINDOW narrow the run: CHAINS="sky:1-50" WINDOW=0 bench/scripts/memory.sh
for chain in ${CHAINS:-sky:1-50 water:1-23 pixel:1-53}; do
  echo "headless $chain"
  levels=""; [[ $chain == sky:* ]] && levels=${SKY_LEVELS:-"5 49 50"}
  rss_run "$levels" "$bin" --headless --autoplay "$chain"
done

[[ ${WINDOW:-1} == 1 ]] || exit 0
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
echo "window, 600 frames"
export XDG_CACHE_HOME=$scratch/cache
# One start first, so that the runs measured find the shader caches (Mesa's and the game's) filled,
# as every start after a machine's first does.
"${xvfb[@]}" "$bin" --frames 30 --data-dir "$scratch/data" >/dev/null 2>&1
rss_run "" "${xvfb[@]}" "$bin" --frames 600 --data-dir "$scratch/data"
echo "window sky:1-3"
rss_run "1 3" "${xvfb[@]}" "$bin" --autoplay sky:1-3
