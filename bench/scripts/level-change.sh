#!/usr/bin/env bash
# The figures of "Level changes" in bench/README.md: the expert bot plays each
# mode's chain headless, and the first ten Sky levels in a window under the
# virtual X server; LevelChange prints the largest frame of every level change
# and mode switch, and the play frames they are compared with.
#   bench/scripts/level-change.sh            # all of it
#   WINDOW_PLAN=sky:1-3 bench/scripts/level-change.sh   # a shorter windowed run
# BUILD_DIR names the build (default: build).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake --build "$build" --target LevelChange >/dev/null
program=$build/bench/LevelChange

# The SDK's console lines and the bot's line per level are left out.
figures() { grep -vE '^\[|^(sky|water|pixel) +[0-9]+:' || true; }

for plan in sky:1-50 water:1-23 pixel:1-53; do
  "$program" "$plan" 2>&1 | figures
  echo
done
xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "${WINDOW_PLAN:-sky:1-10}" --window 2>&1 | figures
