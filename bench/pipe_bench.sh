#!/usr/bin/env bash
# Load on the time-setting service: installs tarnovel into a throw-away Wine prefix, sends
# REQUESTS corrections of 0 from CLIENTS concurrent pipe clients, prints requests per second
# and the service's memory and handles before and after, then removes it.
#   bash scripts/build.sh x86_64 && bash bench/pipe_bench.sh [REQUESTS] [CLIENTS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/build/x86_64/bench/pipe_bench.exe"
tarnovel="$root/build/x86_64/service/tarnovel.exe"
[ -f "$exe" ] && [ -f "$tarnovel" ] || { echo "build first: scripts/build.sh x86_64" >&2; exit 1; }
source "$root/scripts/wine-env.sh"
"$root/cmake/wine-run.sh" "$exe" "Z:${tarnovel//\//\\}" "${1:-1000}" "${2:-8}" </dev/null
