# Helpers of the broadcast runs: the programs come in the environment (see
# tests/broadcast/CMakeLists.txt); each run works in a scratch folder of its
# own and stops every server it started.
set -u
export LC_ALL=C.UTF-8

HEADLESS=${KORVEL_HEADLESS:?}
STREAM_TOOL=${KORVEL_STREAM_TOOL:?}
CHECK=${KORVEL_EXPORT_CHECK:?}
SOURCE=${KORVEL_SOURCE:?}
DECK=("$SOURCE"/examples/*.DEB)
RUN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/korvel-broadcast.XXXXXX")
SERVERS=()
run_cleanup() {
  local dir
  for dir in "${SERVERS[@]}"; do server_stop "$dir"; done
  redis_stop
  rm -rf "$RUN_DIR"
}
trap run_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
pass() { echo "ok: $*"; }

source "$SOURCE/tests/broadcast/server.sh"
need_server_tools

# start_node NAME [REDIS_PORT]: a server of this run in $RUN_DIR/NAME, on
# SERVER_PORT.
start_node() {
  SERVERS+=("$RUN_DIR/$1")
  server_start "$RUN_DIR/$1" "${2:-}"
}
