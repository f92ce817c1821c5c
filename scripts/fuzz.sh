#!/usr/bin/env bash
# Builds the libFuzzer programs with clang (only they and the libraries they
# link) into BUILD_DIR (default: build-fuzz) and runs each target for SECONDS
# (default 60) from its saved inputs. Any crash, leak or sanitizer report
# fails the run; the input that caused it is left as build-fuzz/<target>/crash-*.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
"$root/scripts/setup.sh"
if [[ ! -f "$build/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja ${CMAKE_ARGS:-} \
    -DROLLWAY_FUZZ=ON -DROLLWAY_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target fuzzers

targets=$(cd "$root/fuzz/corpus" && ls)
status=0
for target in $targets; do
  work="$build/$target"
  mkdir -p "$work/corpus"
  echo "fuzz: $target for ${seconds}s"
  # -dict: JSON tokens help every target but the settings file.
  dict=()
  [[ $target == settings_store ]] || dict=(-dict="$root/fuzz/json.dict")
  if ! ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/${target}_fuzzer" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 \
      -artifact_prefix="$work/" "${dict[@]}" "$work/corpus" "$root/fuzz/corpus/$target" \
      >"$work/fuzz.log" 2>&1; then
    echo "fuzz: $target FAILED"
    grep -A30 -m1 -E '^==[0-9]+==ERROR|^SUMMARY|deadly signal' "$work/fuzz.log" || tail -40 "$work/fuzz.log"
    status=1
  fi
  grep -E '^stat::number_of_executed_units' "$work/fuzz.log" | sed "s/^/fuzz: $target /" || true
done
exit $status
