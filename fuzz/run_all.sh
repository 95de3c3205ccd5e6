#!/usr/bin/env bash
# Builds the libFuzzer targets (when needed) and runs each for SECONDS
# (default 30) on a scratch copy of its seed corpus, so the seeds in the
# tree stay as they are. Prints each target's executions; a target that
# finds a fault leaves its input under the findings folder and makes the
# script fail after the others have run.
#
#   fuzz/run_all.sh [SECONDS]
#   KORVEL_FUZZ_BUILD=dir      build folder (default build-fuzz)
#   KORVEL_FUZZ_FINDINGS=dir   where faulting inputs go (default BUILD/findings)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
case $seconds in
  '' | *[!0-9]*)
    echo "usage: fuzz/run_all.sh [SECONDS]" >&2
    exit 2
    ;;
esac
build=${KORVEL_FUZZ_BUILD:-build-fuzz}
findings=${KORVEL_FUZZ_FINDINGS:-$build/findings}

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DKORVEL_FUZZ=ON -DKORVEL_TESTS=OFF \
    -DKORVEL_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target fuzz_targets >/dev/null
mapfile -t names <"$build/fuzz/targets.txt"

# Inputs longer than libFuzzer's default of 4096 bytes, for the targets whose
# limits lie further out: the text reader's 3999 lines.
max_len_of() {
  case $1 in
    text) echo 65536 ;;
    *) echo 0 ;; # libFuzzer's own: 4096, or the longest seed
  esac
}

failed=()
for name in "${names[@]}"; do
  target=$build/fuzz/${name}_fuzz
  work=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name"/. "$work"/
  mkdir -p "$findings/$name"
  log=$(mktemp)
  status=0
  "$target" -max_total_time="$seconds" -max_len="$(max_len_of "$name")" -print_final_stats=1 \
    -artifact_prefix="$findings/$name/" "$work" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "$name: ${runs:-?} executions in ${seconds} s"
  if [ "$status" -ne 0 ]; then
    failed+=("$name")
    grep -a -m 5 -E '_fuzz: |ERROR|SUMMARY|Test unit written' "$log" | sed 's/^/  /' || true
  fi
  rm -rf "$work" "$log"
  rmdir "$findings/$name" 2>/dev/null || true
done
rmdir "$findings" 2>/dev/null || true

if [ ${#failed[@]} -gt 0 ]; then
  echo "faults found by: ${failed[*]} (inputs under $findings/)"
  exit 1
fi
