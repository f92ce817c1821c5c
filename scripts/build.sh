#!/usr/bin/env bash
# Configures (once) and builds the tree into BUILD_DIR (default: build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja ${CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$build"
