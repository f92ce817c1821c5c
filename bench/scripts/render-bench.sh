#!/usr/bin/env bash
# Frames drawn by Mesa's software rasteriser under the virtual X server
# (RenderBench, 300 frames each; not pinned: llvmpipe rasterises on all
# cores), and the headless frame building, twice each.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
build_targets RenderBench
for run in 1 2; do
    echo "run $run"
    "${xvfb[@]}" "$build/bench/RenderBench" 2>/dev/null | grep -E '^BM_'
done
