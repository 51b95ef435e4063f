#!/usr/bin/env bash
# DayTime benchmarks. Starts its own peers on loopback (the NIST-format fixture 2.5 s ahead on
# 127.0.0.14, squid on 127.0.0.1:13128), runs bench/daytime_bench.exe under Wine and prints:
#   - our DayTime server under 200 connections from 20 concurrent clients: valid answers and
#     the WM_NULL round trip of its thread during the burst (target under 50 ms);
#   - the DayTime client's error against the fixture's known offset, directly and through
#     squid (target: median under 5 ms);
#   - our client against our own server, directly (target: median under 5 ms) and through
#     squid.
# Needs root (port 13); build first (scripts/build.sh x86_64).
#   bench/daytime_bench.sh [COUNT]     COUNT queries per client run (default 50)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-50}
exe="$root/build/x86_64/bench/daytime_bench.exe"
[ -f "$exe" ] || { echo "build first: scripts/build.sh x86_64" >&2; exit 1; }
peers="$root/build/x86_64/peers/daytime-bench"
stop_peers() {
  bash "$root/tests/peers/daytime.sh" stop "$peers" || true
  bash "$root/tests/peers/squid.sh" stop "$peers" || true
}
source "$root/scripts/wine-env.sh"
# wine-env.sh sets its own exit trap; both clean-ups must run.
trap 'stop_peers; wine_cleanup' EXIT
bash "$root/tests/peers/daytime.sh" start "$peers" 2.5
bash "$root/tests/peers/squid.sh" start "$peers"
wine() { "$root/cmake/wine-run.sh" "$@" </dev/null | tr -d '\r'; }

status=0
wine "$exe" server 10013 20 200 || status=1
wine "$exe" client 127.0.0.14 13 "$count" 2.5 || status=1
wine "$exe" client 127.0.0.14 13 "$count" 2.5 127.0.0.1 13128 || status=1
wine "$exe" own 10014 "$count" || status=1
wine "$exe" own 10015 "$count" 127.0.0.1 13128 || status=1
exit $status
