#!/usr/bin/env bash
# Starts or stops the NIST-format DayTime fixture: daytime.sh start|stop DIR [OFFSET_SECONDS]
set -euo pipefail
action=$1 dir=$2 offset=${3:-0}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/peers-common.sh"
case $action in
start)
  mkdir -p "$dir"
  peer_stop "$dir/daytime.pid"
  /usr/bin/python3 "$here/daytime_fixture.py" --address 127.0.0.14 --offset "$offset" \
    >"$dir/daytime.log" 2>&1 </dev/null &
  echo $! >"$dir/daytime.pid"
  peer_wait_port 127.0.0.14 1306 "$dir/daytime.pid"
  ;;
stop) peer_stop "$dir/daytime.pid" ;;
esac
