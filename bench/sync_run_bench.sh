#!/usr/bin/env bash
# Synchronization dialog benchmarks (see bench/README.md). Starts chronyd on loopback with
# known clock offsets, then runs bench/sync_run_bench.exe under Wine: manual runs against three
# servers, runs against silent servers (liveness of the window, Esc), and automatic runs in a
# row from the schedule timer. Needs root (port 123); build first (scripts/build.sh x86_64).
#   bench/sync_run_bench.sh [AUTORUNS [PERIODMS]]     defaults 1000 and 50
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-1000}
period=${2:-50}
exe="$root/build/x86_64/bench/sync_run_bench.exe"
[ -f "$exe" ] || { echo "build first: scripts/build.sh x86_64" >&2; exit 1; }
peers="$root/build/x86_64/peers/sync-run-bench"
# The servers and their clock offsets; the silent ones are sockets of the program itself.
servers=("127.0.0.61=+2.5s" "127.0.0.62=+0s" "127.0.0.63=-0.5s")
silent=(127.0.0.65 127.0.0.66 127.0.0.67)

source "$root/scripts/wine-env.sh" # sets its own EXIT trap: ours calls it as well
trap 'bash "$root/tests/peers/ntp_peers.sh" stop "$peers" || true; wine_cleanup' EXIT
bash "$root/tests/peers/ntp_peers.sh" start "$peers" "${servers[@]}"
wine() { "$root/cmake/wine-run.sh" "$@" </dev/null; }

hosts=()
for entry in "${servers[@]}"; do hosts+=("${entry%%=*}"); done
wine "$exe" manual 20 "${hosts[@]}" | tr -d '\r'
wine "$exe" alive 5 "${silent[@]}" | tr -d '\r'
wine "$exe" auto "$runs" "$period" "${hosts[1]}" | tr -d '\r'
