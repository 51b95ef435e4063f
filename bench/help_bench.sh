#!/usr/bin/env bash
# Help rendering: every help topic expanded, turned into rich text and shown in a hidden rich
# edit control, per topic and in total; then expansion time against output size.
#   bash scripts/build.sh x86_64 && bash bench/help_bench.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/build/x86_64/bench/help_bench.exe"
[ -f "$exe" ] || { echo "build first: scripts/build.sh x86_64" >&2; exit 1; }
source "$root/scripts/wine-env.sh"
"$root/cmake/wine-run.sh" "$exe" "${1:-21}" </dev/null
