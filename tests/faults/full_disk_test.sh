# A full disk: every output of korvel-deck, korvel-headless's exports and
# korvel --record FILE fail with the cause named and a status that says so,
# and leave the file they were to replace as it was, with no part of the new
# one beside it. The disk is a small tmpfs, filled up, in a mount namespace
# of the test's own.
set -u
if [[ ${KORVEL_FULL_DISK:-} != inside ]]; then
  if ! unshare -rm true 2>/dev/null; then
    echo "SKIP: no private mount namespace (unshare -rm) to mount a small tmpfs in"
    exit 77
  fi
  exec env KORVEL_FULL_DISK=inside unshare -rm bash "$0" "$@"
fi
source "$(dirname "$0")/../e2e/lib.sh"
export TMUX_TMPDIR=$E2E_DIR
build=$(dirname "$(dirname "$KORVEL")")
deck_tool=$build/deck/korvel-deck
headless=$build/programs/korvel-headless

standard_deck
# Each new file is larger than the page the old one takes, so that writing
# over the old one in place would not fit either.
"$deck_tool" export "$E2E_DIR/deck/A.DEB" "$E2E_DIR/art.bin" >/dev/null || fail "no art to import"
{
  echo '5,40,3,5,31,0,0'
  for n in $(seq 100); do echo "line $n of a text that fills more than one page of the disk"; done
} >"$E2E_DIR/talk.txt"
disk=$E2E_DIR/disk
mkdir "$disk" && mount -t tmpfs -o size=128k tmpfs "$disk" || fail "cannot mount a tmpfs"
trap 'umount "$disk"; e2e_cleanup' EXIT
for name in OLD.DEB OLD.DET old.ans talk.html talk.cast live.cast; do
  echo "the old $name" >"$disk/$name"
done
mkdir "$disk/png"
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
[[ $(df --output=avail "$disk" | tail -1) -eq 0 ]] || fail "the disk is not full"

# Every old file as it was, and nothing else but the filler and the folder.
check_disk() {
  local name left
  for name in OLD.DEB OLD.DET old.ans talk.html talk.cast live.cast; do
    [[ $(cat "$disk/$name") == "the old $name" ]] || fail "$1: $name was changed"
  done
  left=$(cd "$disk" && ls -A | grep -v -x -e filler -e png -e OLD.DEB -e OLD.DET -e old.ans \
    -e talk.html -e talk.cast -e live.cast)
  [[ -z $left ]] || fail "$1 left $left on the disk"
  [[ -z $(ls -A "$disk/png") ]] || fail "$1 left $(ls -A "$disk/png") in png/"
}

# expect_failure NAME STATUS COMMAND...: the command ends with STATUS and
# names the full disk on standard error.
expect_failure() {
  local name=$1 want=$2 err status
  shift 2
  err=$("$@" 2>&1 >/dev/null)
  status=$?
  [[ $status == "$want" ]] || fail "$name: exit status $status, not $want: $err"
  grep -q "No space left on device" <<<"$err" || fail "$name does not name the full disk: $err"
  check_disk "$name"
  pass "$name on a full disk: status $status, the old file whole"
}

expect_failure "korvel-deck import" 1 "$deck_tool" import "$E2E_DIR/art.bin" -o "$disk/OLD.DEB"
expect_failure "korvel-deck text" 1 "$deck_tool" text "$E2E_DIR/talk.txt" "$disk/OLD.DET"
expect_failure "korvel-deck export" 1 "$deck_tool" export "$E2E_DIR/deck/A.DEB" "$disk/old.ans"
for kind in html cast; do
  expect_failure "korvel-headless --export $kind" 2 \
    "$headless" --seed 1 --export $kind --output "$disk/talk.$kind" "$E2E_DIR/deck/*.DEB"
done
expect_failure "korvel-headless --export png" 2 \
  "$headless" --seed 1 --export png --output "$disk/png" "$E2E_DIR/deck/*.DEB"

# The live recording: the show goes on, and at its end says that the
# recording failed and the old file is kept.
start_korvel --seed 1 --record "$disk/live.cast" 'deck/*.DEB'
wait_slide A
send Escape
expect_exit 0
wait_for "live.cast is left as it was"
text_shown "No space left on device" || fail "the recording's end does not name the full disk"
assert_sane_terminal
check_disk "korvel --record"
pass "korvel --record on a full disk: the show ends as ever, the old recording whole"
