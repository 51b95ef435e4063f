#!/usr/bin/env bash
# Starts test programs over and over on several desktops at once, with busy loops beside them,
# and counts the starts that fail without output (see bench/README.md). Build first
# (scripts/build.sh x86_64).
#   bench/start_stress.sh [SECONDS [DESKTOPS [LOOPS]]]     defaults 600, 6 and 4
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600} desktops=${2:-6} loops=${3:-4}
tests="$root/build/x86_64/tests"
[ -f "$tests/desktop_keeper.exe" ] || { echo "build first: scripts/build.sh x86_64" >&2; exit 1; }
out=$(mktemp -d /tmp/orvix-start-stress.XXXXXX)
export ORVIX_DESKTOPS="$out/desktops"
mkdir -p "$ORVIX_DESKTOPS" "$out/failed"
children=()
finish() {
  local pid dir
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  for dir in "$ORVIX_DESKTOPS"/*/; do bash "$root/scripts/desktop.sh" stop "${dir%/}"; done
}
trap finish EXIT
for ((i = 0; i < desktops; i++)); do
  bash "$root/scripts/desktop.sh" start "$ORVIX_DESKTOPS/$i" "$tests/desktop_keeper.exe" &
  children+=($!)
done
for pid in "${children[@]}"; do wait "$pid"; done
children=()

# Every test of the programs that need no peers, one start each: "program test" per line.
for program in classlib_tests controls_tests foundation_tests framework_tests service_tests; do
  CTEST_RESOURCE_GROUP_0_DESKTOPS=id:0 "$root/cmake/wine-run.sh" "$tests/$program.exe" \
    --gtest_list_tests </dev/null | tr -d '\r' |
    awk -v p="$program" '/^[^ ]/ { suite = $1 } /^  / { print p, suite $1 }'
done >"$out/tests"

# One desktop's loop: the tests in turn from its own place in the list, until the time is up.
# Wine's errors go with the output, which is kept when the start failed.
run_desktop() {
  local slot=$1 list program test status next=$(($1 * 97)) log="$out/run-$1"
  mapfile -t list <"$out/tests"
  while [ "$SECONDS" -lt "$seconds" ]; do
    read -r program test <<<"${list[next++ % ${#list[@]}]}"
    status=0
    CTEST_RESOURCE_GROUP_0_DESKTOPS="id:$slot" WINEDEBUG=-all,err+all timeout 120 \
      "$root/cmake/wine-run.sh" "$tests/$program.exe" "--gtest_filter=$test" </dev/null \
      >"$log" 2>&1 || status=$?
    echo "$slot $program $test $status" >>"$out/starts"
    [ "$status" -eq 0 ] || cp "$log" "$out/failed/$slot-$next-$test"
  done
}
SECONDS=0
for ((i = 0; i < loops; i++)); do
  timeout "$seconds" bash -c 'while :; do :; done' &
  children+=($!)
done
for ((i = 0; i < desktops; i++)); do
  run_desktop "$i" &
  children+=($!)
done
wait
children=()

echo "$(wc -l <"$out/starts") starts of $(wc -l <"$out/tests") tests on $desktops desktops" \
  "with $loops busy loops in $seconds s; $(awk '$4 != 0' "$out/starts" | wc -l) failed," \
  "$(grep -l '^wine-run.sh: ' "$out"/failed/* 2>/dev/null | wc -l) of them without output"
# What Wine said for each start that failed without output.
for file in $(grep -l '^wine-run.sh: ' "$out"/failed/* 2>/dev/null); do
  echo "${file##*/}: $(grep -E '^([0-9a-f]{4}:)?err:' "$file" | head -n 3 | tr '\n' ' ')"
done
echo "The output of every failed start is in $out/failed."
