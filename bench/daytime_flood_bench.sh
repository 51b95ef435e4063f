#!/usr/bin/env bash
# The DayTime client against answers of 1, 4, 16 and 64 MB without an on-time marker: time
# until the query fails, working set it added, what the peer got out before the close. Needs
# no peers (the sending peer is a thread of the program, on loopback); runs in a throw-away
# Wine prefix.
#   bash scripts/build.sh x86_64 && bash bench/daytime_flood_bench.sh [TIMEOUT_MS [ROUNDS]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/build/x86_64/bench/daytime_flood_bench.exe"
[ -f "$exe" ] || { echo "build first: scripts/build.sh x86_64" >&2; exit 1; }
source "$root/scripts/wine-env.sh"
"$root/cmake/wine-run.sh" "$exe" "${1:-3000}" "${2:-5}" </dev/null | tr -d '\r'
