#!/usr/bin/env bash
# Runs our own DayTime server (the benchmark program's serve mode) under Wine on PORT and
# checks it with plain host TCP clients: daytime_plain_client.sh SOURCE_DIR BENCH_EXE PORT
set -euo pipefail
src=$1 exe=$2 port=$3
here="$src/tests/peers"
. "$here/peers-common.sh"
dir=$(mktemp -d /tmp/daytime-plain.XXXXXX)
trap 'peer_stop "$dir/server.pid"; rm -rf "$dir"' EXIT
"$src/cmake/wine-run.sh" "$exe" serve "$port" 20000 >"$dir/server.log" 2>&1 </dev/null &
echo $! >"$dir/server.pid"
peer_wait_port 127.0.0.1 "$port" "$dir/server.pid"
/usr/bin/python3 "$here/daytime_plain_client.py" "$port"
