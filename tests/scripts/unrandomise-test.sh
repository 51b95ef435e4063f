#!/usr/bin/env bash
# Tests unrandomise (scripts/wine-state.sh): a script restarts itself unrandomised, and where the
# system refuses that (a container's seccomp profile: setarch -R fails with "Operation not
# permitted"), the script, the scripts it starts and the Wine launcher go on randomised with one
# line for the whole run. A setarch found first on PATH stands in for the refusal.
#   unrandomise-test.sh SOURCE_DIR
set -uo pipefail
src=$1
dir=$(mktemp -d /tmp/unrandomise-test.XXXXXX)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
refusal="setarch: failed to set personality to $(uname -m): Operation not permitted"
mkdir "$dir/refused" "$dir/allowed"
printf '#!/bin/sh\necho "%s" >&2\nexit 1\n' "$refusal" >"$dir/refused/setarch"
chmod +x "$dir/refused/setarch"
# The system's own setarch, whatever the caller's PATH finds first.
ln -s /usr/bin/setarch "$dir/allowed/setarch"

# A script as test.sh is one: it starts a second (as test.sh starts desktop.sh) and a program
# through the launcher; each prints its personality.
cat >"$dir/outer.sh" <<SCRIPT
source "$src/scripts/wine-state.sh"
unrandomise bash "\$0" "\$@"
echo "outer \$(cat /proc/self/personality)"
bash "$dir/inner.sh" || exit 3
WINE64=/bin/bash "$src/cmake/wine-run.sh" -c 'echo "program \$(cat /proc/self/personality)"; exit 5'
echo "launcher \$?"
SCRIPT
cat >"$dir/inner.sh" <<SCRIPT
source "$src/scripts/wine-state.sh"
unrandomise bash "\$0" "\$@"
echo "inner \$(cat /proc/self/personality)"
SCRIPT

# Starts COMMAND... randomised (whatever runs this test), with no refusal known yet.
randomised() {
  /usr/bin/setarch "$(uname -m)" env -u ORVIX_RANDOMISED "$@" >"$dir/out" 2>"$dir/err"
}
# FLAG: 1 when every line of the output shows an unrandomised process, 0 when none does.
personalities() {
  local name p all=1 none=1
  while read -r name p; do
    case $name in launcher) continue ;; esac
    if (((0x$p & 0x0040000) != 0)); then none=0; else all=0; fi
  done <"$dir/out"
  if [ "$1" = 1 ]; then [ "$all" = 1 ]; else [ "$none" = 1 ]; fi
}
want='outer inner program launcher'

# Allowed: everything runs unrandomised, silently (where this system allows it at all).
if /usr/bin/setarch -R true 2>/dev/null; then
  randomised env PATH="$dir/allowed:$PATH" bash "$dir/outer.sh"
  status=$?
  [ "$status" = 0 ] || fail "allowed: status $status: $(cat "$dir/err")"
  [ "$(cut -d' ' -f1 "$dir/out" | xargs)" = "$want" ] || fail "allowed: $(cat "$dir/out")"
  personalities 1 || fail "allowed, yet randomised: $(cat "$dir/out")"
  grep -qx 'launcher 5' "$dir/out" || fail "allowed: the program's status was lost"
  [ ! -s "$dir/err" ] || fail "allowed, yet said: $(cat "$dir/err")"
else
  echo "This system refuses setarch -R: only the refusal is tested."
fi

# Refused: everything runs randomised, and one line says so and why.
randomised env PATH="$dir/refused:$PATH" bash "$dir/outer.sh"
status=$?
[ "$status" = 0 ] || fail "refused: status $status: $(cat "$dir/err")"
[ "$(cut -d' ' -f1 "$dir/out" | xargs)" = "$want" ] || fail "refused: $(cat "$dir/out")"
personalities 0 || fail "refused, yet unrandomised: $(cat "$dir/out")"
grep -qx 'launcher 5' "$dir/out" || fail "refused: the program's status was lost"
[ "$(wc -l <"$dir/err")" = 1 ] || fail "refused: not one line: $(cat "$dir/err")"
grep -qF "randomisation stays on" "$dir/err" && grep -qF "$refusal" "$dir/err" ||
  fail "refused: $(cat "$dir/err")"

# Refused, the launcher alone (CTest run by hand): the program runs, once.
randomised env PATH="$dir/refused:$PATH" WINE64=/bin/bash "$src/cmake/wine-run.sh" \
  -c 'echo ran; exit 4' </dev/null
status=$?
[ "$status" = 4 ] && [ "$(cat "$dir/out")" = ran ] || fail "launcher alone: $status $(cat "$dir/out")"
[ "$(wc -l <"$dir/err")" = 1 ] || fail "launcher alone: $(cat "$dir/err")"

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
