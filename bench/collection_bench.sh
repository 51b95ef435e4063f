#!/usr/bin/env bash
# Loading collection files: times for 1,000 to 100,000 items into empty and full collections,
# then the time and peak memory of loading a file of MB megabytes (default 64, the largest
# accepted size). Needs no peers; runs in a throw-away Wine prefix.
#   bash scripts/build.sh x86_64 && bash bench/collection_bench.sh [MB]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/build/x86_64/bench/collection_bench.exe"
[ -f "$exe" ] || { echo "build first: scripts/build.sh x86_64" >&2; exit 1; }
source "$root/scripts/wine-env.sh"
"$root/cmake/wine-run.sh" "$exe" times </dev/null
"$root/cmake/wine-run.sh" "$exe" memory "${1:-64}" </dev/null
