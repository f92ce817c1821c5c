#!/usr/bin/env bash
# The core frame with N objects, with and without tweens (FrameBench),
# pinned, medians of the repetitions.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
build_targets FrameBench
taskset -c "$core" "$build/bench/FrameBench" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median|^Benchmark'
