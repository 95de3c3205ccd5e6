#!/usr/bin/env bash
# Runs every whole-program measurement of bench/README.md against one build:
#   bench/whole_program.sh [BUILD_DIR]     (default: build-bench, a Release build)
# Takes about three minutes; each part can also be run alone (see README.md).
set -u
build=${1:-build-bench}
tool=$build/bench/whole_program_tool
korvel=$build/programs/korvel
for f in "$tool" "$korvel"; do
  [[ -x $f ]] || { echo "no $f: build the targets whole_program_tool and korvel first" >&2; exit 2; }
done

status=0
run() {
  echo "== whole_program_tool $1"
  "$tool" "$1" "$korvel" "${@:2}" || status=1
  echo
}

run transitions --repeats 3
run scroll --seconds 60 --width 60
run scroll --seconds 60 --width 6
run startup --repeats 20
run memory
run latency --repeats 50
exit $status
