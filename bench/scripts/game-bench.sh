#!/usr/bin/env bash
# A frame of the real game in play at Sky level 25 (GameBench): headless
# pinned to one core, and in a window under the virtual X server, twice each.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
build_targets GameBench
for run in 1 2; do
    echo "run $run"
    "${xvfb[@]}" taskset -c "$core" "$build/bench/GameBench" --benchmark_filter=Headless 2>/dev/null | grep -E '^BM_'
    "${xvfb[@]}" "$build/bench/GameBench" --benchmark_filter=Window 2>/dev/null | grep -E '^BM_'
done
