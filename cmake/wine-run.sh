#!/bin/sh
# Runs a Windows program under 64-bit Wine for CTest. The caller (scripts/test.sh) sets
# WINEPREFIX, DISPLAY and the other Wine variables; defaults keep a manual run quiet.
: "${WINEDEBUG:=-all}"
: "${WINEDLLOVERRIDES:=mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d}"
export WINEDEBUG WINEDLLOVERRIDES
# Tests with a Wine prefix of their own may have an X server of their own too: its display
# is in the file this names (tests/e2e/prefix.sh writes it).
if [ -n "${ORVIX_DISPLAY_FILE:-}" ] && [ -s "$ORVIX_DISPLAY_FILE" ]; then
  DISPLAY=$(cat "$ORVIX_DISPLAY_FILE")
  export DISPLAY
fi
WINE=${WINE64:-/usr/lib/wine/wine64}
exec "$WINE" "$@"
