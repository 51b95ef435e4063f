#!/usr/bin/env bash
# Sorting a shown report list of 10,000 rows (or ROWS) with five columns: the time and added
# memory of one sort by each column, then 2x and 4x the rows to show n log n growth. Needs no
# peers; runs in a throw-away Wine prefix with its own X server.
#   bash scripts/build.sh x86_64 && bash bench/listview_bench.sh [ROWS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/build/x86_64/bench/listview_bench.exe"
[ -f "$exe" ] || { echo "build first: scripts/build.sh x86_64" >&2; exit 1; }
source "$root/scripts/wine-env.sh"
"$root/cmake/wine-run.sh" "$exe" "${1:-10000}" </dev/null
