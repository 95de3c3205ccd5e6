#!/usr/bin/env bash
# Viewers of korvel --broadcast through nginx with nchan on this machine:
#
#   bench/broadcast.sh BUILD_DIR VIEWERS [NODES] [LATE_AFTER_S] [CHANGES]
#
# starts nginx from audience/nchan/korvel.conf on ports 18080-18099 (NODES
# 2: two nginx nodes sharing a redis-server of its own, the show posting to
# the first, the viewers split between both), a deck of the demo deck's
# pictures with texts that never reach their last page, and
# BUILD_DIR/bench/audience_tool with VIEWERS WebSocket viewers; then the
# same keys without --broadcast, for korvel's CPU alone. Raises the limit of
# open files to the hard limit. Everything it starts ends with it.
set -eu
BUILD=$(cd "${1:?usage: broadcast.sh BUILD_DIR VIEWERS [NODES] [LATE_AFTER_S] [CHANGES]}" && pwd)
VIEWERS=${2:?}
NODES=${3:-1}
LATE=${4:-20}
CHANGES=${5:-8}
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
ulimit -n "$(ulimit -Hn)"
DIR=$(mktemp -d "${TMPDIR:-/tmp}/korvel-broadcast-bench.XXXXXX")
chmod 755 "$DIR"
KORVEL_VIEWER_DIR=$BUILD/audience/web
KORVEL_SOURCE=$SOURCE
source "$SOURCE/tests/broadcast/server.sh"
SERVERS=()
REDIS_PID=
cleanup() {
  local d
  for d in "${SERVERS[@]}"; do server_stop "$d"; done
  redis_stop
  rm -rf "$DIR"
}
trap cleanup EXIT

redis=
if [ "$NODES" = 2 ]; then
  redis_start "$DIR/redis"
  redis=$REDIS_PORT
fi
ports=()
pids=()
for n in $(seq "$NODES"); do
  SERVERS+=("$DIR/node$n")
  server_start "$DIR/node$n" "$redis"
  ports+=("127.0.0.1:$SERVER_PORT")
  pids+=("$(server_pid "$DIR/node$n")")
done

# The demo deck's pictures, each with a text of 300 lines in its own window.
mkdir -p "$DIR/deck"
for deb in "$SOURCE"/examples/*.DEB; do
  name=$(basename "$deb" .DEB)
  cp "$deb" "$DIR/deck/"
  {
    head -n 1 "$SOURCE/examples/$name.DET"
    for i in $(seq 300); do printf 'Line %d of a text that stands still while the slides change.\r\n' "$i"; done
  } >"$DIR/deck/$name.DET"
done

sub=$(IFS=,; echo "${ports[*]}")
echo "== $VIEWERS viewers, $NODES node(s) ($sub), the show posting to ${ports[0]}"
"$BUILD/bench/audience_tool" "$BUILD/programs/korvel" --deck "$DIR/deck" \
  --pub "http://${ports[0]}/pub/bench" --sub "$sub" --viewers "$VIEWERS" --changes "$CHANGES" \
  --late-after "$LATE" --threads 4 --nginx-pids "$(IFS=,; echo "${pids[*]}")"
echo "== the same keys without --broadcast"
"$BUILD/bench/audience_tool" "$BUILD/programs/korvel" --deck "$DIR/deck" --pub http://127.0.0.1:1/pub/x \
  --sub 127.0.0.1:1 --changes "$CHANGES" --late-after "$LATE" --no-broadcast
