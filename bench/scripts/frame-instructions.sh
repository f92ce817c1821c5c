#!/usr/bin/env bash
# Instructions per headless play frame in Sky levels 1 and 50: FrameCost
# starts the game, lets the bot start the level, plays its first second and
# then 600 frames inside the one function callgrind collects.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
frames=${FRAMES:-600}
build_targets FrameCost
for level in 1 50; do
    total=$(instructions_in 'playMeasuredFrames*' "$build/bench/FrameCost" "sky:$level" "$frames")
    echo "sky:$level: $((total / frames)) instructions per play frame ($total over $frames frames, callgrind)"
done
