#!/usr/bin/env bash
# How much faster than real time the expert bot plays the Sky chain
# headless: the game time of the 50 levels (from the bot's report) over the
# run's wall time, start-up included; pinned to one core, the median of the
# repetitions.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
build_targets rollway
report=$(mktemp)
trap 'rm -f "$report"' EXIT
speeds=()
for ((i = 0; i < reps; ++i)); do
    start=$(date +%s.%N)
    taskset -c "$core" "$build/rollway" --headless --autoplay sky:1-50 --report "$report" >/dev/null 2>&1
    end=$(date +%s.%N)
    read -r game won < <(python3 -c 'import json, sys
d = json.load(open(sys.argv[1]))
print(sum(l["game_time_s"] for l in d["levels"]), sum(l["won"] for l in d["levels"]))' "$report")
    speed=$(echo "$game / ($end - $start)" | bc -l)
    printf 'run %d: %.0f s of game time (%d levels won) in %.1f s: %.0fx real time\n' \
        $((i + 1)) "$game" "$won" "$(echo "$end - $start" | bc -l)" "$speed"
    speeds+=("$speed")
done
printf 'median of %d runs on core %s: %.0fx real time\n' "$reps" "$core" "$(printf '%s\n' "${speeds[@]}" | median)"
