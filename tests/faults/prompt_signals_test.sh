# Ctrl-C, SIGHUP and a real hang-up at the pattern prompt end korvel as they
# would end the show (130, 129), never with "Error: No file(s) found" and 4.
# Ctrl-D there is an empty answer, and nothing is found.
source "$(dirname "$0")/../e2e/lib.sh"

prompted() { wait_for "Enter path and filename:"; }

start_korvel --colors 24bit
prompted
send C-c
expect_exit 130
text_absent "No file(s) found" || fail "Ctrl-C at the prompt reported no files"
assert_sane_terminal
pass "Ctrl-C at the prompt: status 130"

start_korvel --colors 24bit
prompted
kill -HUP "$(korvel_pid)"
expect_exit 129
text_absent "No file(s) found" || fail "SIGHUP at the prompt reported no files"
pass "SIGHUP at the prompt: status 129"

start_korvel --colors 24bit
prompted
send C-d
expect_exit 4
wait_for "Error: No file(s) found"
pass "Ctrl-D at the prompt: no files, status 4"

# The terminal itself goes (the pane's server ends, as a dropped ssh link
# would): korvel sees the end of its input and, not being the session's
# leader, no signal from the kernel. The wrapper outlives the hang-up to
# record how korvel ended.
cat >"$E2E_DIR/hangup.sh" <<SCRIPT
trap : HUP INT
cd "$E2E_DIR" || exit 99
bash -c 'echo \$\$ >pid; exec "\$@"' korvel-launch "$KORVEL" --colors 24bit 2>err.txt
echo \$? >status.txt
SCRIPT
rm -f "$E2E_DIR/pid"
start_pane "bash --norc --noprofile $E2E_DIR/hangup.sh"
wait_until 5 "korvel to start" test -s "$E2E_DIR/pid"
prompted
tmx kill-server
wait_until 5 "korvel to end after the hang-up" test -s "$E2E_DIR/status.txt"
status=$(cat "$E2E_DIR/status.txt")
[[ $status == 129 ]] || fail "a hang-up at the prompt gave status $status: $(cat "$E2E_DIR/err.txt")"
grep -q "no file pattern" "$E2E_DIR/err.txt" && fail "a hang-up at the prompt reported no pattern"
pass "the terminal hung up at the prompt: status 129"
