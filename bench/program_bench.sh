#!/usr/bin/env bash
# The program as a user meets it (see bench/README.md): the time from start to the main window
# (splash off and on), the CPU it takes hidden in the tray, and GUI objects and memory while
# every window opens and closes. Runs under Wine in a prefix and X server of its own; build
# first (scripts/build.sh x86_64).
#   bench/program_bench.sh [STARTS [TRAYSECONDS [ROUNDS]]]     defaults 10, 60 and 100
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
starts=${1:-10}
seconds=${2:-60}
rounds=${3:-100}
exe="$root/build/x86_64/bench/program_bench.exe"
orvix="$root/build/x86_64/shipped/orvix.exe"
[ -f "$exe" ] && [ -f "$orvix" ] || { echo "build first: scripts/build.sh x86_64" >&2; exit 1; }
export ORVIX_DESKTOP_KEEPER="$root/build/x86_64/tests/desktop_keeper.exe"
source "$root/scripts/wine-env.sh"
wine() { "$root/cmake/wine-run.sh" "$@" </dev/null | tr -d '\r'; }
win_orvix=$("$WINE64" winepath -w "$orvix" 2>/dev/null | tr -d '\r')
wine "$exe" start "$starts" "$win_orvix" 0
wine "$exe" start "$starts" "$win_orvix" 1
wine "$exe" tray "$seconds" "$win_orvix"
# The same seen from Linux: the CPU ticks of the Wine process of orvix -tray.
"$WINE64" "$orvix" -tray </dev/null >/dev/null 2>&1 &
sleep 8
pid=$(pgrep -f "shipped/orvix.exe -tray" | head -n1 || true)
if [ -n "$pid" ]; then
  ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  before=$(ticks)
  sleep "$seconds"
  after=$(ticks)
  echo "hidden in the tray for $seconds s, seen from Linux: CPU $(awk -v t=$((after - before)) \
    -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", t / hz }') s"
  kill "$pid" 2>/dev/null || true
fi
wine "$exe" windows "$rounds"
# Each window alone, to tell which one a growth comes from.
for name in "main window" synchronization options "about box" "help window" adjustment \
  "server editor" "message box" "bare system window"; do
  wine "$exe" windows "$rounds" "$name" | grep -E "^every|^  growth|^  opened|^  $name"
done
