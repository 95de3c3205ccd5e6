# korvel --broadcast beside nginx with nchan, started from the configuration
# we ship: a viewer who subscribes late gets the screen the presenter's
# terminal shows; the publisher endpoint refuses a post from another
# address; with its publisher process stopped or killed, and with the
# server paused (SIGSTOP) or gone, the show steps
# through its slides and ends as it does without --broadcast, the terminal
# given back sane. Skipped (77) without nginx, nchan or curl.
source "$(dirname "$0")/lib.sh"
: "${KORVEL_SOURCE:?}" "${KORVEL_STREAM_TOOL:?}" "${KORVEL_VIEWER_DIR:?}"
source "$KORVEL_SOURCE/tests/broadcast/server.sh"
need_server_tools

SERVER=$E2E_DIR/server
trap 'server_stop "$SERVER"; e2e_cleanup' EXIT
server_start "$SERVER"
CHANNEL=show-$$
PUB=http://127.0.0.1:$SERVER_PORT/pub/$CHANNEL
SUB=http://127.0.0.1:$SERVER_PORT/sub/$CHANNEL

standard_deck
# What a viewer who joins now is shown in its first second and a half, as
# text without trailing blanks, against the pane. A loaded machine may need
# more than one try to join: the checks poll.
viewer_screen() {
  subscribe "$SUB" 1.5 | "$KORVEL_STREAM_TOOL" screen 2>/dev/null | head -n 25 | sed 's/ *$//'
}
pane_rows() { pane_text | head -n 25 | sed 's/ *$//'; }
# 0: a viewer joining now sees the pane as it was before or after it joined
# (the show may turn a page meanwhile); 1: something else; 2: nothing yet.
viewer_sees_pane() {
  local before seen
  before=$(pane_rows)
  seen=$(viewer_screen)
  [[ -n $seen ]] || return 2
  [[ $seen == "$before" || $seen == "$(pane_rows)" ]]
}
# viewer_shown_pane: a viewer who joins sees the pane, tried until a viewer
# gets a screen at all; a different screen fails at once.
viewer_shown_pane() {
  local deadline=$(($(date +%s) + 15)) status
  while :; do
    viewer_sees_pane
    status=$?
    ((status != 2)) && return $status
    (($(date +%s) < deadline)) || return 2
  done
}

start_korvel --seed 2 --broadcast "$PUB" 'deck/*.DEB'
wait_slide A
wait_until 15 "a viewer to see slide A" viewer_sees_pane
send F6
wait_slide B
wait_until 15 "a viewer to see slide B" viewer_sees_pane
viewer_told_slide() { subscribe "$SUB" 1.5 | "$KORVEL_STREAM_TOOL" screen 2>/dev/null | grep -q "^$1$"; }
wait_until 15 "the viewer to be told of slide 2 of 3, B.DEB" viewer_told_slide "slide 2 of 3 B.DEB"
pass "a late viewer sees what the presenter's terminal shows, slide and name"

status=$(curl -s -o /dev/null -w '%{http_code}' --interface 127.0.0.2 -X POST -d 'K1 00000000 0 AA==' "$PUB")
[[ $status == 403 ]] || fail "a post from 127.0.0.2 was answered $status, not 403"
viewer_shown_pane || fail "the refused post reached the viewers (or none could join)"
pass "the publisher endpoint refuses a post from another address"

# The server paused, master and workers: the show goes on and ends at once.
nginx_pid=$(server_pid "$SERVER")
kill -STOP "$nginx_pid" $(pgrep -P "$nginx_pid")
send F6
wait_slide C
send F5
wait_slide B
send PgDn
wait_line 15 "$(footer_row B 2)"
send Escape
expect_exit 0
assert_sane_terminal
kill -CONT "$nginx_pid" $(pgrep -P "$nginx_pid")
pass "with the server paused the show steps through its slides and ends as usual"

# The publisher, korvel's child, stopped (its socket fills during the
# transitions and screens are left out) or killed: the show steps through
# its slides, ends at once with 0 and leaves no publisher behind.
publisher_pid() { pgrep -P "$(korvel_pid)" -f '^korvel-broadcast '; }
for signal in STOP KILL; do
  start_korvel --seed 2 --broadcast "$PUB" 'deck/*.DEB'
  wait_slide A
  wait_until 5 "the publisher to start" publisher_pid
  publisher=$(publisher_pid)
  kill -"$signal" "$publisher"
  for _ in 1 2; do
    send F6
    wait_slide B
    send F6
    wait_slide C
    send F5
    wait_slide B
    send F5
    wait_slide A
  done
  send PgDn
  wait_line 15 "$(footer_row A 2)"
  send Escape
  expect_exit 0
  assert_sane_terminal
  [[ ! -e /proc/$publisher ]] || fail "the $signal publisher was left behind: $(cat /proc/$publisher/stat)"
  pass "with its publisher given SIG$signal the show steps through its slides and ends as usual"
done

# No server: a port this test holds bound and never listens on refuses
# every connection. The server's own port, once free, may be taken by
# another test's server at any moment, which would take the posts.
server_stop "$SERVER"
python3 -c '
import socket, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1], flush=True)
time.sleep(600)
' >"$E2E_DIR/closed_port" &
holder=$!
trap 'kill "$holder" 2>/dev/null; server_stop "$SERVER"; e2e_cleanup' EXIT
wait_until 5 "a port held closed" test -s "$E2E_DIR/closed_port"
PUB=http://127.0.0.1:$(cat "$E2E_DIR/closed_port")/pub/$CHANNEL
start_korvel --seed 2 --broadcast "$PUB" 'deck/*.DEB'
wait_slide A
send F6
wait_slide B
send Escape
expect_exit 0
assert_sane_terminal
pane_text | tr -d "\n" | grep -qF "did not reach $PUB (last: " ||
  fail "nothing said of the broadcast that never arrived: $(pane_text | tail -n 3)"
pass "with no server the show runs as usual and says afterwards that the broadcast did not arrive"
