#!/usr/bin/env bash
# SNTP client benchmarks (see bench/README.md). Starts its own peers on loopback, runs
# bench/sntp_bench.exe under Wine and the Debian SNTP clients against the same servers, and
# prints the figures. Needs root (port 123); build first (scripts/build.sh x86_64).
#   bench/sntp_bench.sh [COUNT]     COUNT measurements per server and client (default 30)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-30}
exe="$root/build/x86_64/bench/sntp_bench.exe"
[ -f "$exe" ] || { echo "build first: scripts/build.sh x86_64" >&2; exit 1; }
peers="$root/build/x86_64/peers/sntp-bench"
out=$(mktemp -d /tmp/sntp-bench.XXXXXX)
# The servers and their clock offsets; the true inaccuracy of this machine's clock against
# each is minus the offset.
servers=("127.0.0.41=+10s" "127.0.0.42=-2.5s" "127.0.0.43=+0s")
silent=127.0.0.21 # the fixture's address that never answers
python=$(command -v /usr/bin/python3 || command -v python3)

stop_peers() {
  "$python" "$root/tests/peers/sntp_fixture.py" stop "$peers" || true
  bash "$root/tests/peers/socks_peers.sh" stop "$peers" || true
  bash "$root/tests/peers/ntp_peers.sh" stop "$peers" || true
}
source "$root/scripts/wine-env.sh" # sets its own EXIT trap: ours calls it as well
trap 'stop_peers; rm -rf "$out"; wine_cleanup' EXIT
bash "$root/tests/peers/ntp_peers.sh" start "$peers" "${servers[@]}"
bash "$root/tests/peers/socks_peers.sh" start "$peers"
"$python" "$root/tests/peers/sntp_fixture.py" start "$peers"
wine() { "$root/cmake/wine-run.sh" "$@" </dev/null; }

for entry in "${servers[@]}"; do
  addr=${entry%%=*}
  wine "$exe" measure "$addr" "$count" | tr -d '\r' >"$out/orvix-direct-$addr"
  wine "$exe" measure "$addr" "$count" 127.0.0.1 11080 | tr -d '\r' >"$out/orvix-socks-$addr"
  for tool in ntpdate sntp; do
    : >"$out/$tool-$addr"
    for _ in $(seq "$count"); do
      # "DATE TIME (+0000) OFFSET +/- ERR HOST ...": OFFSET is the server's clock minus ours.
      if [ $tool = ntpdate ]; then line=$(ntpdate -q "$addr" 2>/dev/null || true)
      else line=$(sntp "$addr" 2>/dev/null || true); fi
      awk -v a="$addr" '$0 ~ a {printf "%.7f\n", -$4; found=1} END {if (!found) print "fail"}' \
        <<<"$line" >>"$out/$tool-$addr"
      sleep 0.02
    done
  done
done
cpu=$(wine "$exe" cpu "$silent" 3000 | tr -d '\r')

"$python" - "$out" "$cpu" "${servers[@]}" <<'PY'
import os, statistics, sys
out, cpu, servers = sys.argv[1], sys.argv[2], sys.argv[3:]
def offset(kind):
    return float(kind.rstrip("s"))
print("Accuracy: median |measured - true inaccuracy| in microseconds (failures)")
print(f"{'server':<22}{'orvix':>12}{'orvix+dante':>14}{'ntpdate -q':>12}{'sntp':>12}")
worst = {}
for entry in servers:
    addr, kind = entry.split("=")
    true = -offset(kind)
    row = f"{addr + ' ' + kind:<22}"
    for name, width in (("orvix-direct", 12), ("orvix-socks", 14), ("ntpdate", 12), ("sntp", 12)):
        lines = open(os.path.join(out, f"{name}-{addr}")).read().split()
        values = [float(v) for v in lines if v != "fail"]
        fails = len(lines) - len(values)
        if values:
            med = statistics.median(abs(v - true) for v in values) * 1e6
            worst[name] = max(worst.get(name, 0), med)
            cell = f"{med:.0f}" + (f" ({fails})" if fails else "")
        else:
            cell = "all failed"
        row += f"{cell:>{width}}"
    print(row)
print("Worst median per client (us):", ", ".join(f"{k} {v:.0f}" for k, v in worst.items()))
print(f"CPU of one measurement against a silent server, TimeOutValue 3000: {cpu}")
PY
