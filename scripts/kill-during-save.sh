#!/usr/bin/env bash
# Kills the game's save (SIGKILL) at every file operation SQLite makes while
# opening a save and saving the next record, at random moments of saves made
# one after the other, and at random moments of real bot runs, and checks
# after every kill that the save opens as the game opens it (not moved aside,
# writable) and holds a whole record no older than the last save that
# returned. Not part of the test suite: it takes minutes.
#
# usage: scripts/kill-during-save.sh [RANDOM_KILLS (default 300)] [GAME_KILLS (default 100)]
# The build (BUILD_DIR, default build/) must hold rollway and rollway-savekill.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
tool=$build/tools/savekill/rollway-savekill
game=$build/rollway
randomKills=${1:-300}
gameKills=${2:-100}
for program in "$tool" "$game"; do
  [[ -x $program ]] || { echo "kill-during-save: $program is not built" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/rollway-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT

kills=0
broken=0
fail() { echo "kill-during-save: BROKEN: $*"; broken=$((broken + 1)); }

# The generation the save holds, checked to lie in [low, high]; the save must
# then take one more save.
checkSave() { # file low high what
  local out gen
  if ! out=$("$tool" check "$1" 2>/dev/null); then fail "$4: $out"; return; fi
  gen=${out#intact }
  ((gen >= $2 && gen <= $3)) || fail "$4: generation $gen, expected $2..$3"
  out=$("$tool" save "$1" 2>/dev/null) || fail "$4: the next save failed: $out"
}

copySave() { # from-dir to-dir
  rm -rf "$2" && mkdir -p "$2" && cp -a "$1"/. "$2"/
}

# 1. Every step: a kill before each file operation of one open and save, from
# three starting points: no file yet; a file closed in order; a file whose
# last save was committed to the write-ahead log only (its process killed).
mkdir -p "$work/base-none" "$work/base-closed" "$work/base-hot"
for _ in 1 2 3; do "$tool" save "$work/base-closed/settings.db" >/dev/null; done
for _ in 1 2; do "$tool" save "$work/base-hot/settings.db" >/dev/null; done
copySave "$work/base-hot" "$work/probe"
total=$("$tool" save "$work/probe/settings.db" | sed 's/.*operations //')
{ "$tool" save "$work/base-hot/settings.db" --kill-at "$total"; } >/dev/null 2>&1
[[ -f $work/base-hot/settings.db-wal ]] || echo "kill-during-save: note: no write-ahead log left for the hot start"
steps=0
for base in none closed hot; do
  # (the check opens a copy: opening the hot start would recover it)
  copySave "$work/base-$base" "$work/probe"
  from=0
  [[ $base == none ]] || from=$("$tool" check "$work/probe/settings.db" | sed 's/intact //')
  copySave "$work/base-$base" "$work/probe"
  total=$("$tool" save "$work/probe/settings.db" | sed 's/.*operations //')
  for ((n = 1; n <= total; n++)); do
    copySave "$work/base-$base" "$work/step"
    # (braces: the shell's own "Killed" notice goes to /dev/null too)
    { "$tool" save "$work/step/settings.db" --kill-at "$n"; } >/dev/null 2>&1
    [[ $? == 137 ]] && kills=$((kills + 1))
    checkSave "$work/step/settings.db" "$from" $((from + 1)) "start '$base', killed before operation $n of $total"
  done
  steps=$((steps + total))
  echo "kill-during-save: every step from '$base': $total operations, killed before each"
done
stepKills=$kills

# 2. Random moments of saves made one after the other, on one file that
# keeps whatever each kill left.
file=$work/random/settings.db
mkdir -p "$work/random"
last=0
for ((i = 1; i <= randomKills; i++)); do
  "$tool" loop "$file" >"$work/random/out" 2>&1 &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 150 + 1)))"
  kill -KILL "$pid" 2>/dev/null && kills=$((kills + 1))
  { wait "$pid"; } 2>/dev/null
  returned=$(grep -c '^saved' "$work/random/out")
  ((returned > 0)) && last=$(grep '^saved' "$work/random/out" | tail -1 | sed 's/saved //')
  checkSave "$file" "$last" $((last + 1)) "random kill $i"
  out=$("$tool" check "$file" 2>/dev/null) && last=${out#intact }
done
randomDone=$((kills - stepKills))
echo "kill-during-save: random moments: $randomDone kills, last generation $last"

# 3. Random moments of real bot runs (start-up, level saves, win panels).
gameDone=0
for ((i = 1; i <= gameKills; i++)); do
  dir=$work/game-$i
  "$game" --headless --autoplay sky:1-3 --data-dir "$dir" >/dev/null 2>&1 &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 900 + 50)))"
  kill -KILL "$pid" 2>/dev/null && { kills=$((kills + 1)); gameDone=$((gameDone + 1)); }
  { wait "$pid"; } 2>/dev/null
  if [[ -e $dir/settings.db ]]; then
    out=$("$tool" opens "$dir/settings.db" 2>/dev/null) || fail "game kill $i: $out"
    if ! "$game" --headless --frames 5 --data-dir "$dir" >"$dir/after.out" 2>&1 || grep -qi 'damaged\|cannot' "$dir/after.out"; then
      fail "game kill $i: the game does not start cleanly on the save: $(grep -i 'damaged\|cannot' "$dir/after.out" | head -1)"
    fi
  fi
  rm -rf "$dir"
done
echo "kill-during-save: bot runs: $gameDone kills"

echo "kill-during-save: $kills kills in all ($stepKills at every step of $steps operations, $randomDone at random moments of saves, $gameDone in bot runs); $broken broken"
((broken == 0))
