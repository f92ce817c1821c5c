#!/usr/bin/env bash
# The engine's physics step against a bare Bullet step of the same world:
# by CPU time (the wall time counts the moments another program had the
# shared core) in one run, the repetitions of the two interleaved at random,
# pinned, medians; and by instructions (callgrind), the inclusive count of
# the engine's PhysicsWorld::fixedStep and of the bare world's
# stepSimulation, each over its number of calls (the warm-up steps included).
set -euo pipefail
source "$(dirname "$0")/../common.sh"
build_targets PhysicsBench
bench=$build/bench/PhysicsBench
taskset -c "$core" "$bench" --benchmark_filter=SkyWorldStep --benchmark_repetitions="$((reps * 2))" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '/_median/ {print; gsub(/(\/iterations:[0-9]+)?_median/, "", $1); t[$1] = $4}
         END {printf "by CPU time: engine step / bare Bullet step, medians: %.2f\n", t["SkyWorldStep/engine"] / t["SkyWorldStep/bullet"]}'

# Instructions per call of FUNCTION (a callgrind pattern) called from CALLER
# (a part of the caller's name), in a run of the benchmark FILTER.
per_step() {
    local filter=$1 function=$2 caller=$3 out
    out=$(mktemp)
    valgrind --tool=callgrind --collect-atstart=no "--toggle-collect=$function" --callgrind-out-file="$out" \
        "$bench" --benchmark_filter="$filter" >/dev/null 2>&1
    # From / so that it reads no sources: beside them it leaves some callers out.
    (cd / && callgrind_annotate --tree=caller "$out" 2>/dev/null) |
        awk -v caller="$caller" 'index($0, "< ") && index($0, caller) {
            gsub(",", "", $1); match($0, /\(([0-9,]+)x\)/); calls = substr($0, RSTART + 1, RLENGTH - 3); gsub(",", "", calls)
            print int($1 / calls); exit}'
    rm -f "$out"
}
engine=$(per_step 'SkyWorldStep/engine' 'engine::PhysicsWorld::fixedStep*' 'SkyWorldStepEngine')
bare=$(per_step 'SkyWorldStep/bullet' 'btDiscreteDynamicsWorld::stepSimulation*' 'BareWorld::step')
awk -v e="$engine" -v b="$bare" 'BEGIN {printf "by instructions: engine step %d, bare Bullet step %d: %.3f\n", e, b, e / b}'
