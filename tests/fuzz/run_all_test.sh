# fuzz/run_all.sh's own paths, on a stand-in build folder whose targets are
# scripts: a target that fails (as one stopped by the sanitizers does) makes
# the script exit 1 and name it after every other target has run; the
# targets get their run time, the text target its longer inputs, and each a
# scratch copy of its seed corpus.
#   run_all_test.sh SOURCE_DIR
set -u
source_dir=${1:?usage: run_all_test.sh SOURCE_DIR}
ninja=$(command -v ninja) || { echo "skipped: ninja is not installed"; exit 77; }
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

mkdir -p "$build/fuzz"
cat >"$build/CMakeCache.txt" <<CACHE
CMAKE_PROJECT_NAME:STATIC=stand_in
CMAKE_GENERATOR:INTERNAL=Ninja
CMAKE_MAKE_PROGRAM:FILEPATH=$ninja
CMAKE_HOME_DIRECTORY:INTERNAL=$build
CMAKE_CACHEFILE_DIR:INTERNAL=$build
CACHE
printf 'build fuzz_targets: phony\n' >"$build/build.ninja"
printf 'planted\ntext\n' >"$build/fuzz/targets.txt"
# Each target notes its arguments and the seeds it was given.
cat >"$build/fuzz/planted_fuzz" <<'TARGET'
#!/usr/bin/env bash
echo "$*" >"$(dirname "$0")/planted.args"
echo "runtime error: signed integer overflow"
echo "SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior planted.cpp:1:1"
echo "stat::number_of_executed_units: 7"
exit 1
TARGET
cat >"$build/fuzz/text_fuzz" <<'TARGET'
#!/usr/bin/env bash
echo "$*" >"$(dirname "$0")/text.args"
ls "${@: -1}" >"$(dirname "$0")/text.seeds"
echo "stat::number_of_executed_units: 42"
TARGET
chmod +x "$build/fuzz/planted_fuzz" "$build/fuzz/text_fuzz"

out=$(KORVEL_FUZZ_BUILD=$build "$source_dir/fuzz/run_all.sh" 1 2>&1)
status=$?
[[ $status == 1 ]] || fail "a failing target left the run with status $status"
grep -q "^faults found by: planted " <<<"$out" || fail "the failing target is not named: $out"
grep -q "UndefinedBehaviorSanitizer" <<<"$out" || fail "the finding's summary is not shown: $out"
grep -q "^text: 42 executions in 1 s" <<<"$out" || fail "the target after the failing one did not run: $out"
grep -q -- "-max_total_time=1 " "$build/fuzz/text.args" || fail "no run time given: $(cat "$build/fuzz/text.args")"
grep -q -- "-max_len=65536 " "$build/fuzz/text.args" || fail "the text target's inputs are not longer"
grep -q -- "-max_len=0 " "$build/fuzz/planted.args" || fail "another target's length is not libFuzzer's own"
cmp -s <(ls "$source_dir/fuzz/corpus/text") "$build/fuzz/text.seeds" || fail "the text seeds were not given"

out=$(KORVEL_FUZZ_BUILD=$build "$source_dir/fuzz/run_all.sh" 1x 2>&1)
[[ $? == 2 ]] || fail "a run time that is no number is no usage error: $out"
exit $failed
