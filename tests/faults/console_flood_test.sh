# A console socket kept full never stalls the show nor grows its memory:
# writers that never send a line end, megabytes of valid lines the show
# ignores, and a console pressing keys as fast as it can. Through each the
# show's memory stays within 1 MB of what it was, and the presenter's Esc
# still ends it.
source "$(dirname "$0")/../e2e/lib.sh"
command -v python3 >/dev/null || { echo "SKIP: no python3"; exit 77; }
FLOOD=$(dirname "$0")/tools/console_flood.py
SOCKET=$E2E_DIR/talk

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$(korvel_pid)/status"; }

# start_show: the show with its console socket, at its first slide.
start_show() {
  start_korvel --console "$SOCKET" 'deck/*.DEB'
  wait_slide A
  wait_until 5 "the console socket" test -S "$SOCKET"
}

# AddressSanitizer keeps freed memory in quarantine, which would hide the
# program's own: a sanitized build is held to the keys only.
sanitized=0
ldd "$KORVEL" 2>/dev/null | grep -q libasan && sanitized=1

# expect_memory_kept BEFORE WHAT: the show's memory no more than 1 MB above.
expect_memory_kept() {
  local after
  ((sanitized)) && return 0
  after=$(rss_kb)
  ((after <= $1 + 1024)) || fail "$2: the show's memory went from $1 kB to $after kB"
}

# expect_escape_ends WHAT: the presenter's Esc ends the show.
expect_escape_ends() {
  send Escape
  wait_until 10 "Esc to end the show $1" exited
  expect_exit 0
  assert_sane_terminal
}

standard_deck
start_show
before=$(rss_kb)
python3 "$FLOOD" "$SOCKET" no-newline 4 64 >/dev/null
expect_memory_kept "$before" "64 MB from four writers without a line end"
korvel_alive || fail "the show ended under the flood"
send F6
wait_slide B
expect_escape_ends "after the writers without a line end"
pass "four writers without a line end: the memory kept, the keys answered"

start_show
before=$(rss_kb)
python3 "$FLOOD" "$SOCKET" lines 17 >"$E2E_DIR/flood.out"
grep -q "sent 17" "$E2E_DIR/flood.out" || fail "the show did not take 17 MB of lines: $(cat "$E2E_DIR/flood.out")"
expect_memory_kept "$before" "17 MB of valid lines"
# Then lines as fast as the show takes them, and Esc among them.
python3 "$FLOOD" "$SOCKET" lines 0 20 >/dev/null &
flood=$!
sleep 1
expect_memory_kept "$before" "a stream of valid lines"
expect_escape_ends "during a stream of valid lines"
kill "$flood" 2>/dev/null
wait "$flood" 2>/dev/null
pass "17 MB of valid lines taken, the memory kept, and Esc ends the show during a stream of them"

start_show
python3 "$FLOOD" "$SOCKET" keys 30 >/dev/null &
flood=$!
sleep 1
expect_escape_ends "while the console presses F6 as fast as it can"
kill "$flood" 2>/dev/null
wait "$flood" 2>/dev/null
pass "a console's keys leave room for the keyboard's"
