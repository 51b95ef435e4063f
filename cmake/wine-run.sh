#!/bin/sh
# Runs a Windows program under 64-bit Wine for CTest. The caller (scripts/test.sh) sets
# WINEPREFIX, DISPLAY and the other Wine variables; defaults keep a manual run quiet.
: "${WINEDEBUG:=-all}"
: "${WINEDLLOVERRIDES:=mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d}"
export WINEDEBUG WINEDLLOVERRIDES
# A test that CTest gave a desktop of the pool (CTEST_RESOURCE_GROUP_0_DESKTOPS is "id:N,slots:1")
# runs on that desktop: scripts/test.sh made it under ORVIX_DESKTOPS/N (scripts/desktop.sh).
if [ -n "${CTEST_RESOURCE_GROUP_0_DESKTOPS:-}" ] && [ -n "${ORVIX_DESKTOPS:-}" ]; then
  slot=${CTEST_RESOURCE_GROUP_0_DESKTOPS#id:}
  slot=${slot%%,*}
  WINEPREFIX="$ORVIX_DESKTOPS/$slot/prefix"
  ORVIX_DISPLAY_FILE="$ORVIX_DESKTOPS/$slot/display"
  export WINEPREFIX
fi
# Tests with a Wine prefix of their own have an X server of their own too: its display is in the
# file this names (scripts/desktop.sh writes it).
if [ -n "${ORVIX_DISPLAY_FILE:-}" ] && [ -s "$ORVIX_DISPLAY_FILE" ]; then
  DISPLAY=$(cat "$ORVIX_DISPLAY_FILE")
  export DISPLAY
fi
WINE=${WINE64:-/usr/lib/wine/wine64}
exec "$WINE" "$@"
