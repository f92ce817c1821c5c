#!/usr/bin/env bash
# The reference analytics server under 300 and 100 simulated players for
# five seconds each (AnalyticsLoad exits 1 if a row was lost or doubled).
set -euo pipefail
source "$(dirname "$0")/../common.sh"
build_targets AnalyticsLoad
for players in 300 100; do
    "$build/bench/AnalyticsLoad" "$players" 5 1000
done
