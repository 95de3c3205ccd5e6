#!/usr/bin/env bash
# What a console socket kept full costs the show: its memory and how soon the
# presenter's Esc ends it, while the flood goes on.
#
#   bench/console_flood.sh PATH-TO-KORVEL [RUNS]
#
# korvel runs in a private tmux server at 80 x 25 with --console on the demo
# deck's first slide alone, its scrolling paused (F9), so that the page
# stands and Esc is read at once (during a transition the show reads keys
# only once it has ended, flood or not). Each case starts a flood (tests/faults/tools/console_flood.py), lets
# it run for FLOOD_SECONDS (5), reads the show's resident memory, presses
# Esc in the pane and times how long korvel takes to exit from the moment
# tmux is told to send the key (polled every millisecond). Cases:
#   quiet       no flood: the same Esc on an idle show, the floor
#   no-newline  four writers sending without a line end, connecting again
#               whenever dropped
#   lines       one client sending valid lines the show ignores, as fast as
#               the show takes them (17 MB go in about 0.25 s), for the
#               whole window
#   keys        one client pressing F6 as fast as the socket takes it: each
#               F6 starts the slide again with a transition, so Esc waits for
#               the transition under way and at most one console key before it
# Prints, per run: the case, RSS before and during the flood (kB), the peak
# (VmHWM, kB) and the Esc latency (ms).
set -eu
export LC_ALL=C.UTF-8
KORVEL=${1:?usage: console_flood.sh PATH-TO-KORVEL [RUNS]}
KORVEL=$(cd "$(dirname "$KORVEL")" && pwd)/$(basename "$KORVEL")
RUNS=${2:-3}
FLOOD_SECONDS=${FLOOD_SECONDS:-5}
HERE=$(cd "$(dirname "$0")/.." && pwd)
FLOOD=$HERE/tests/faults/tools/console_flood.py
DIR=$(mktemp -d "${TMPDIR:-/tmp}/korvel-flood.XXXXXX")
SOCKET_NAME=korvel-flood-$$
tmx() { tmux -L "$SOCKET_NAME" -f /dev/null "$@"; }
cleanup() {
  tmx kill-server >/dev/null 2>&1 || true
  rm -rf "$DIR"
}
trap cleanup EXIT

now_ms() { date +%s%3N; }
rss() { awk "/^$2:/ {print \$2}" "/proc/$1/status"; }

run_case() {
  local name=$1 pid flood="" before during hwm t0 t1
  tmx kill-server >/dev/null 2>&1 || true
  rm -f "$DIR/talk" "$DIR/pid"
  tmx new-session -d -s flood -x 80 -y 25 \
    "bash -c 'echo \$\$ >$DIR/pid; exec $KORVEL --seed 1 --console $DIR/talk $HERE/examples/01WELCOM.DEB'"
  for _ in $(seq 500); do [[ -s $DIR/pid && -S $DIR/talk ]] && break; sleep 0.01; done
  pid=$(cat "$DIR/pid")
  sleep 3
  tmx send-keys -t flood F9
  sleep 1
  before=$(rss "$pid" VmRSS)
  case $name in
    no-newline) python3 "$FLOOD" "$DIR/talk" no-newline 4 100000 "$((FLOOD_SECONDS + 5))" >/dev/null & flood=$! ;;
    lines) python3 "$FLOOD" "$DIR/talk" lines 17 "$((FLOOD_SECONDS + 5))" >/dev/null & flood=$! ;;
    keys) python3 "$FLOOD" "$DIR/talk" keys "$((FLOOD_SECONDS + 5))" >/dev/null & flood=$! ;;
  esac
  sleep "$FLOOD_SECONDS"
  during=$(rss "$pid" VmRSS)
  hwm=$(rss "$pid" VmHWM)
  t0=$(now_ms)
  tmx send-keys -t flood Escape
  # Exited: gone, or a zombie that tmux has not reaped yet.
  # A show that does not answer within ESC_LIMIT_MS (30000) is ended.
  while [[ -r /proc/$pid/stat && $(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null) != Z ]]; do
    (($(now_ms) - t0 > ${ESC_LIMIT_MS:-30000})) && { kill -9 "$pid" 2>/dev/null; break; }
    sleep 0.001
  done
  t1=$(now_ms)
  [[ -n $flood ]] && { kill "$flood" 2>/dev/null || true; wait "$flood" 2>/dev/null || true; }
  printf '%-11s rss_before=%s kB rss_during=%s kB peak=%s kB esc_ms=%s\n' \
    "$name" "$before" "$during" "$hwm" "$((t1 - t0))"
}

for ((r = 1; r <= RUNS; r++)); do
  for name in quiet no-newline lines keys; do run_case "$name"; done
done
