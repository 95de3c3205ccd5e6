# korvel-console on a terminal that hangs up ends with 129 and gives the show
# its console place back at once; on a terminal that never reads, SIGTERM
# still ends it at once: its writes never hold its signals back. The show
# goes on as it was throughout.
source "$(dirname "$0")/../e2e/lib.sh"
command -v python3 >/dev/null || { echo "SKIP: no python3"; exit 77; }
CONSOLE=$(dirname "$(dirname "$KORVEL")")/console/korvel-console
PTY=$(dirname "$0")/tools/console_pty.py
SOCKET=$E2E_DIR/talk

# The show's first answer to a newcomer: hello when the place is free.
first_answer() {
  python3 -c 'import socket,sys
s=socket.socket(socket.AF_UNIX); s.connect(sys.argv[1]); s.settimeout(3)
print(s.recv(4096).decode().split("\n")[0].split(" ")[0])' "$SOCKET"
}

standard_deck
start_korvel --console "$SOCKET" 'deck/*.DEB'
wait_slide A
wait_until 5 "the console socket" test -S "$SOCKET"

out=$(python3 "$PTY" hangup "$CONSOLE" "$SOCKET")
[[ $out == "status 129 after "* ]] || fail "a console whose terminal hung up: $out"
[[ $(first_answer) == hello ]] || fail "the console place is still taken after the hang-up"
pass "a hang-up ends the console with 129 and frees its place ($out)"

out=$(python3 "$PTY" never-reads "$CONSOLE" "$SOCKET")
[[ $out == "status 143 after "* ]] || fail "SIGTERM to a console whose terminal never reads: $out"
[[ $(first_answer) == hello ]] || fail "the console place is still taken after SIGTERM"
pass "SIGTERM ends a console whose terminal never reads ($out)"

korvel_alive || fail "the show ended with its console"
send F6
wait_slide B
send Escape
expect_exit 0
assert_sane_terminal
pass "the show went on as it was"
