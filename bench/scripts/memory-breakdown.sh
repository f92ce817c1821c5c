#!/usr/bin/env bash
# Where the windowed game's resident memory is at its peak.
#
#   bench/scripts/memory-breakdown.sh [BINARY] [ARGS...]   (default: build/rollway --frames 600)
#
# Runs the game under xvfb-run (llvmpipe) after one start that fills the shader caches, copies
# /proc/PID/smaps whenever the process's Rss reaches a new high (every 50 ms), and prints that
# copy summed by kind of mapping: the libraries' pages read from their files and their relocated
# (private) pages, LLVM and Mesa's driver apart; the heap; the other anonymous mappings (large
# malloc blocks, thread arenas, compiled shader code); thread stacks; mapped font files. MiB.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$root/build/rollway}
shift || true
args=("$@")
((${#args[@]})) || args=(--frames 600)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CACHE_HOME=$scratch/cache
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
"${xvfb[@]}" "$bin" --frames 30 --data-dir "$scratch/data" >/dev/null 2>&1

"${xvfb[@]}" "$bin" --data-dir "$scratch/data" "${args[@]}" >"$scratch/log" 2>&1 &
runner=$!
name=$(basename "$bin" | cut -c1-15)
pid=""
while [[ -z $pid ]] && kill -0 "$runner" 2>/dev/null; do
  sleep 0.01
  pid=$(pgrep -P "$runner" -x "$name" || true)
done
high=0
while [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^Rss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || true)
  if [[ -n $rss ]] && ((rss > high)); then
    cp "/proc/$pid/smaps" "$scratch/smaps.new" 2>/dev/null && mv "$scratch/smaps.new" "$scratch/smaps" && high=$rss
  fi
  sleep 0.05
done
wait "$runner" || true
[[ -s $scratch/smaps ]] || { echo "no smaps read" >&2; exit 1; }

python3 - "$scratch/smaps" <<'EOF'
import collections, re, sys

maps, cur = [], None
for line in open(sys.argv[1]):
    m = re.match(r'^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \d+\s*(.*)$', line)
    if m:
        cur = {'start': int(m[1], 16), 'end': int(m[2], 16), 'perm': m[3], 'path': m[4].strip()}
        maps.append(cur)
        continue
    key, _, value = line.partition(':')
    if cur is not None and value.strip().endswith('kB'):
        cur[key] = int(value.split()[0])

parts = collections.Counter()
for i, m in enumerate(maps):
    path, rss, anon = m['path'], m.get('Rss', 0), m.get('Anonymous', 0)
    size = (m['end'] - m['start']) // 1024
    if 'libLLVM' in path or 'swrast_dri' in path:
        lib = 'LLVM' if 'libLLVM' in path else "Mesa's swrast_dri.so"
        parts[lib + ', pages of its file'] += rss - anon
        parts[lib + ', relocated and data pages'] += anon
    elif path.startswith('/usr/share/fonts'):
        parts['font files, mapped'] += rss
    elif path.startswith('/SYSV'):
        parts['X shared-memory image'] += rss
    elif path.startswith('/'):
        parts['other libraries and the binary, pages of their files'] += rss - anon
        parts['other libraries and the binary, relocated and data pages'] += anon
    elif path == '[heap]':
        parts['heap (main malloc arena)'] += rss
    elif path.startswith('['):
        parts[path] += rss
    else:
        prev = maps[i - 1] if i else None
        guarded = prev and prev['perm'].startswith('---') and prev['end'] == m['start']
        if guarded and 8000 <= size <= 8200:
            parts['thread stacks'] += rss
        else:
            parts['anonymous mappings (large blocks, thread arenas, shader code)'] += rss
for name, kib in parts.most_common():
    if kib >= 100:
        print('  %6.1f MiB  %s' % (kib / 1024, name))
print('  %6.1f MiB  total Rss at the peak' % (sum(parts.values()) / 1024))
EOF
