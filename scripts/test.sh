#!/usr/bin/env bash
# Installs what is missing, builds both architectures and runs every test under Wine.
# Arguments go to ctest (for example -R Sntp); ORVIX_SKIP_I686=1 skips the 32-bit build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" x86_64
[ -n "${ORVIX_SKIP_I686:-}" ] || bash "$root/scripts/build.sh" i686
export ORVIX_DESKTOP_KEEPER="$root/build/x86_64/tests/desktop_keeper.exe"
source "$root/scripts/wine-env.sh"
cd "$root/build/x86_64"
# A test that fails is run once more: a Wine process now and then dies at start-up before
# reaching our code. A real fault fails both times; one that passes only on the retry is named
# at the end, since it may hide a fault that comes and goes.
log=$(mktemp /tmp/orvix-ctest.XXXXXX)
rc=0
ctest --output-on-failure --timeout 300 -j "$(nproc)" --repeat until-pass:2 "$@" 2>&1 |
  tee "$log" || rc=$?
retried=$(sed -nE 's/^.*Test +#[0-9]+: ([^ ]+) \.+ *(\*\*\*)?([A-Za-z]+).*$/\1 \3/p' "$log" |
  awk '$2 != "Passed" { failed[$1] = 1 } $2 == "Passed" && ($1 in failed) { print $1 }' |
  sort -u)
rm -f "$log"
if [ -n "$retried" ]; then
  echo
  echo "Tests that passed only on the retry:"
  echo "$retried" | sed 's/^/  /'
fi
exit "$rc"
