#!/bin/sh
# Runs a Windows program under 64-bit Wine for CTest. The caller (scripts/test.sh) sets
# WINEPREFIX, DISPLAY and the other Wine variables; defaults keep a manual run quiet.
: "${WINEDEBUG:=-all}"
: "${WINEDLLOVERRIDES:=mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d}"
export WINEDEBUG WINEDLLOVERRIDES
WINE=${WINE64:-/usr/lib/wine/wine64}
exec "$WINE" "$@"
