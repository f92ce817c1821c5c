# Shared by the bench scripts (sourced, not run): where the build is, the
# core the timed runs are pinned to, how many repetitions, and the virtual
# X server for the windowed ones.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
core=${BENCH_CORE:-5}
reps=${BENCH_REPS:-5}
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")

# Builds the named targets of the build tree.
build_targets() { cmake --build "$build" --target "$@" >/dev/null; }

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{v[NR] = $1} END {if (NR == 0) exit 1; print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# The instructions callgrind counted inside the functions matching PATTERN
# while running the rest of the arguments.
instructions_in() {
    local pattern=$1 out
    shift
    out=$(mktemp)
    valgrind --tool=callgrind --collect-atstart=no "--toggle-collect=$pattern" --callgrind-out-file="$out" "$@" \
        >/dev/null 2>&1 || { rm -f "$out"; return 1; }
    awk '/^summary:/ {print $2}' "$out"
    rm -f "$out"
}
