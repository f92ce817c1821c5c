#!/usr/bin/env bash
# Turns one or more autoplay reports (rollway --autoplay ... --skill novice
# --seeds N --report FILE) into a table per level: runs, win rate, median
# game time of the wins, median strokes, deaths; then the totals.
# usage: scripts/novice-table.sh REPORT.json [REPORT.json ...]
set -euo pipefail
if [[ $# -eq 0 ]]; then
  echo "usage: $0 REPORT.json [REPORT.json ...]" >&2
  exit 2
fi
python3 - "$@" <<'PY'
import json, statistics, sys
levels = {}
for name in sys.argv[1:]:
    with open(name) as f:
        for entry in json.load(f)["levels"]:
            levels.setdefault((entry["mode"], entry["level"]), []).append(entry)
def median(values):
    return statistics.median(values) if values else float("nan")
print(f"{'mode':5} {'level':>5} {'runs':>4} {'win %':>6} {'median s':>9} {'median strokes':>14} {'deaths':>6}")
for (mode, level), runs in sorted(levels.items()):
    wins = [r for r in runs if r["won"]]
    print(f"{mode:5} {level:5d} {len(runs):4d} {100 * len(wins) / len(runs):6.0f} "
          f"{median([r['game_time_s'] for r in wins]):9.1f} {median([r['strokes'] for r in runs]):14.0f} "
          f"{sum(r['deaths'] for r in runs):6d}")
runs = [r for rs in levels.values() for r in rs]
print(f"all: {len(runs)} runs, {100 * sum(r['won'] for r in runs) / max(len(runs), 1):.0f} % won")
PY
