#!/usr/bin/env bash
# Reproduces every figure of bench/README.md: runs each bench/scripts/*.sh in
# turn (alphabetical) and prints what it measured. The build tree is
# BUILD_DIR (default build/, configured by scripts/build.sh); BENCH_CORE is
# the core the timed runs are pinned to (default 5), BENCH_REPS their
# repetitions (default 5). Needs valgrind, xvfb-run, taskset, bc, python3.
# A script's name as argument runs only the scripts whose names hold it.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"
failed=0
for script in "$here"/scripts/*.sh; do
    name=$(basename "$script" .sh)
    [[ $# -gt 0 && "$name" != *"$1"* ]] && continue
    echo "== $name"
    if ! bash "$script"; then
        echo "== $name FAILED"
        failed=1
    fi
done
exit $failed
