#!/usr/bin/env bash
# Once-per-second timer: lateness of its ticks after each second boundary (median and worst).
#   bash scripts/build.sh x86_64 && bash bench/once_per_second_bench.sh [TICKS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/build/x86_64/bench/once_per_second_bench.exe"
[ -f "$exe" ] || { echo "build first: scripts/build.sh x86_64" >&2; exit 1; }
source "$root/scripts/wine-env.sh"
"$root/cmake/wine-run.sh" "$exe" "${1:-60}" </dev/null
