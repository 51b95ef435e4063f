#!/usr/bin/env bash
# Hostile help mark-up: expansion, rich text and link placing of each kind of input at n, 2n,
# 4n and 8n, with the sizes that come out and the time's ratio per doubling.
#   bash scripts/build.sh x86_64 && bash bench/help_growth_bench.sh [SCALE [VIEW]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/build/x86_64/bench/help_growth_bench.exe"
[ -f "$exe" ] || { echo "build first: scripts/build.sh x86_64" >&2; exit 1; }
source "$root/scripts/wine-env.sh"
"$root/cmake/wine-run.sh" "$exe" "$@" </dev/null
