#!/usr/bin/env bash
# Installs what is missing, builds, and starts orvix under Wine on this machine's display
# (or on a private X server when there is none).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" x86_64
exe="$root/build/x86_64/app/orvix.exe"
if [ ! -e "$exe" ]; then
  echo "Built everything; orvix.exe is not part of the build yet."
  exit 0
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
if [ -z "${DISPLAY:-}" ]; then
  source "$root/scripts/wine-env.sh"
  echo "No display: orvix runs on the private X server $DISPLAY."
fi
exec /usr/lib/wine/wine64 "$exe" "$@"
