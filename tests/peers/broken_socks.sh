#!/usr/bin/env bash
# Starts or stops the misbehaving SOCKS5 proxies: broken_socks.sh start|stop DIR
set -euo pipefail
action=$1 dir=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/peers-common.sh"
case $action in
start)
  mkdir -p "$dir"
  peer_stop "$dir/broken_socks.pid"
  /usr/bin/python3 "$here/broken_socks_fixture.py" >"$dir/broken_socks.log" 2>&1 </dev/null &
  echo $! >"$dir/broken_socks.pid"
  peer_wait_port 127.0.0.1 11084 "$dir/broken_socks.pid"
  ;;
stop) peer_stop "$dir/broken_socks.pid" ;;
esac
