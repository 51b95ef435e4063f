#!/usr/bin/env bash
# Installs what is missing, builds both architectures and runs every test under Wine, once.
# Arguments go to ctest (for example -R Sntp); ORVIX_SKIP_I686=1 skips the 32-bit build,
# ORVIX_SKIP_BUILD=1 runs the tests of the last build as they are.
# ORVIX_TEST_RETRY=1 runs a failed test once more, for local use only: what passed only on the
# retry is named at the end, since it hides a fault of the test or of the code.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Every Wine process of the run starts without address-space randomisation (see unrandomised).
source "$root/scripts/wine-state.sh"
unrandomise bash "$0" "$@"
if [ -z "${ORVIX_SKIP_BUILD:-}" ]; then
  bash "$root/scripts/install-deps.sh"
  bash "$root/scripts/build.sh" x86_64
  [ -n "${ORVIX_SKIP_I686:-}" ] || bash "$root/scripts/build.sh" i686
fi
keeper="$root/build/x86_64/tests/desktop_keeper.exe"
export ORVIX_DESKTOP_KEEPER="$keeper"
# The base prefix: CTest lists each program's tests there, and the scripted tests run there.
source "$root/scripts/wine-env.sh"

# A pool of desktops, one per processor (ORVIX_TEST_DESKTOPS sets another number): each test program takes one for itself (CTest's
# resource "desktops", see tests/CMakeLists.txt) and cmake/wine-run.sh runs it there.
slots=${ORVIX_TEST_DESKTOPS:-$(nproc)}
export ORVIX_DESKTOPS
ORVIX_DESKTOPS=$(mktemp -d /tmp/orvix-desktops.XXXXXX)
stop_desktops() {
  local stops=()
  for dir in "$ORVIX_DESKTOPS"/*/; do
    [ -d "$dir" ] || continue
    bash "$root/scripts/desktop.sh" stop "${dir%/}" &
    stops+=($!)
  done
  for pid in "${stops[@]}"; do wait "$pid"; done
  rm -rf "$ORVIX_DESKTOPS"
  wine_cleanup
}
trap stop_desktops EXIT
pids=()
for ((i = 0; i < slots; i++)); do
  bash "$root/scripts/desktop.sh" start "$ORVIX_DESKTOPS/$i" "$keeper" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
spec="$ORVIX_DESKTOPS/resources.json"
{
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"desktops": ['
  for ((i = 0; i < slots; i++)); do
    [ "$i" -eq 0 ] || printf ', '
    printf '{"id": "%d", "slots": 1}' "$i"
  done
  printf ']}]}\n'
} >"$spec"

cd "$root/build/x86_64"
retry=()
[ "${ORVIX_TEST_RETRY:-}" != "1" ] || retry=(--repeat until-pass:2)
log=$(mktemp /tmp/orvix-ctest.XXXXXX)
rc=0
ctest --output-on-failure --timeout 300 -j "$slots" --resource-spec-file "$spec" \
  "${retry[@]}" "$@" 2>&1 | tee "$log" || rc=$?
if [ ${#retry[@]} -gt 0 ]; then
  retried=$(sed -nE 's/^.*Test +#[0-9]+: ([^ ]+) \.+ *(\*\*\*)?([A-Za-z]+).*$/\1 \3/p' "$log" |
    awk '$2 != "Passed" { failed[$1] = 1 } $2 == "Passed" && ($1 in failed) { print $1 }' |
    sort -u)
  if [ -n "$retried" ]; then
    echo
    echo "Tests that passed only on the retry (a fault of the test or of the code):"
    echo "$retried" | sed 's/^/  /'
  fi
fi
rm -f "$log"
exit "$rc"
