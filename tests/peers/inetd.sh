#!/usr/bin/env bash
# Starts or stops inetd with only its built-in RFC 867 daytime on 127.0.0.13:13:
# inetd.sh start|stop DIR
set -euo pipefail
action=$1 dir=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/peers-common.sh"
case $action in
start)
  mkdir -p "$dir"
  peer_stop "$dir/inetd.pid"
  echo "127.0.0.13:daytime stream tcp nowait root internal" >"$dir/inetd.conf"
  /usr/sbin/inetd -i "$dir/inetd.conf" >"$dir/inetd.log" 2>&1 </dev/null &
  echo $! >"$dir/inetd.pid"
  peer_wait_port 127.0.0.13 13 "$dir/inetd.pid"
  ;;
stop) peer_stop "$dir/inetd.pid" ;;
esac
