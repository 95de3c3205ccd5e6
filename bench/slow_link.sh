#!/usr/bin/env bash
# The show behind a slow line, at 100 kbit/s (12,500 bytes a second) and
# 9600 baud (960 bytes a second), behind a terminal that never answers, and
# mdp -f under the same reader:
#
#   bench/slow_link.sh [BUILD_DIR] [MDP]      (about eight minutes)
#
# BUILD_DIR defaults to build-bench, MDP to /usr/bin/mdp (skipped when
# missing). Each line of output names the figure it gives; see
# bench/README.md. Every command runs; the status is 1 when any of them
# failed (a figure it could not take, or its two replays disagreeing).
set -u
BUILD=${1:-build-bench}
MDP=${2:-/usr/bin/mdp}
TOOL=$BUILD/bench/slow_link_tool
KORVEL=$BUILD/programs/korvel
failed=0
run() {
  echo "\$ slow_link_tool $*"
  if ! "$TOOL" "$@"; then
    echo "(failed)"
    failed=1
  fi
  echo
}
run transitions "$KORVEL" --rate 12500 --repeats 2
run keys "$KORVEL" --rate 12500
run transitions "$KORVEL" --rate 960 --seconds 30
run keys "$KORVEL" --rate 960
run silent "$KORVEL" --rate 0
if [ -x "$MDP" ]; then
  run mdp "$MDP" --rate 12500
  run mdp "$MDP" --rate 960
fi
exit $failed
