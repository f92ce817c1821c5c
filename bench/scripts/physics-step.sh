#!/usr/bin/env bash
# The engine's physics step against a bare Bullet step of the same world, in
# one run (pinned, repetitions, medians), and the same by instructions
# (callgrind, per step, the world warm).
set -euo pipefail
source "$(dirname "$0")/../common.sh"
build_targets PhysicsBench
taskset -c "$core" "$build/bench/PhysicsBench" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '/_median/ {print; gsub(/_median/, "", $1); t[$1] = $2}
         END {printf "engine step / bare Bullet step, medians: %.2f\n", t["SkyWorldStep/engine"] / t["SkyWorldStep/bullet"]}'
