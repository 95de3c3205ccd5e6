# Giving a talk in a real terminal: a terminal too small for the slides says
# so on its top row for as long as it is too small; --first starts at a slide
# and --hold lets it stand; the console socket's goto N brings slide N and
# its slide line.
source "$(dirname "$0")/lib.sh"

SOCKET=$E2E_DIR/talk
standard_deck

E2E_SIZE=60x20 start_korvel 'deck/*.DEB'
notice="terminal 60 x 20: the slides need 80 x 25"
wait_line 1 "$notice"
# The show goes on beneath it: row 2 is the slide's own.
wait_line 2 "$(full_row A | cut -c1-60)"
tmx resize-window -t e2e -x 80 -y 25
wait_line 1 "$(full_row A)"
tmx resize-window -t e2e -x 70 -y 25
wait_line 1 "terminal 70 x 25: the slides need 80 x 25"
send Escape
expect_exit 0
assert_sane_terminal
pass "a small terminal is told its size and the size the slides need, while it lasts"

# goto_on_socket N: joins the show's console socket, asks for slide N and
# prints every line the show sends until its whole slide line for N (or
# 10 s), then "(closed)" if the show closed the socket first. The slide line
# may come in pieces: it is read to its line end.
goto_on_socket() {
  python3 - "$SOCKET" "$1" <<'PY'
import re, socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(sys.argv[1])
s.sendall(b"goto %s\n" % sys.argv[2].encode())
s.settimeout(0.2)
seen, end = b"", time.time() + 10
whole = re.compile(rb"\nslide %s [^\n]*\n" % re.escape(sys.argv[2].encode()))
while time.time() < end and not whole.search(seen):
    try:
        chunk = s.recv(4096)
    except socket.timeout:
        continue
    if not chunk:
        seen += b"(closed)"
        break
    seen += chunk
sys.stdout.write(seen.decode("ascii", "replace"))
PY
}

start_korvel --hold --first b --console "$SOCKET" 'deck/*.DEB'
wait_slide B
# Held: the last page stays, where the show would move on after twice the
# slide's delay (80 ticks, 4.4 s).
send End
wait_line 15 "$(footer_row B 10)"
holds_for 5 "the last page of B" line_is 15 "$(footer_row B 10)"
send PageDown
wait_slide C
send PageUp
wait_slide B
# The "." keeps the last line end, which $(...) would drop.
lines=$(goto_on_socket 1; echo .)
[[ $lines == *$'\nslide 1 3 '"$E2E_DIR"/deck/A.DEB$'\n'* ]] || fail "lines after goto 1: $lines"
[[ $lines == *$'entry 2 '"$E2E_DIR"/deck/B.DEB$'\n'* ]] || fail "no slide list at join: $lines"
wait_slide A
pass "--first b starts at B, --hold holds its last page, PgDn and PgUp step, goto 1 brings A"

send b
wait_until 5 "a black screen" screen_is ""
send .
wait_line 1 "$(full_row A)"
send Escape
expect_exit 0
assert_sane_terminal
pass "b and . blank the screen and bring it back under --hold"

# --watch: an edit of the standing slide's text is on the screen at the same
# page (polled, with a generous timeout: no timing is asserted here); a
# broken edit shows its notice and the show goes on; a new slide file is
# reached with F6.
start_korvel --watch 'deck/*.DEB'
wait_slide A
send F9 PageDown
wait_line 15 "$(footer_row A 2)"
mapfile -t edited < <(numbered_lines Edited 50)
make_det "$E2E_DIR/deck/A.DET" "$STD_HEADER" "${edited[@]}"
wait_line 10 "$(window_row A "Edited 06")"
wait_line 15 "$(footer_row A 2)"
pass "a saved edit of the standing slide shows at the same page"

printf 'not a header\r\nLine\r\n' >"$E2E_DIR/deck/A.DET"
wait_for "A.DET: its header is not seven numbers"
line_is 10 "$(window_row A "Edited 06")" || fail "the last good version left the screen"
korvel_alive || fail "a broken edit ended the show"
make_det "$E2E_DIR/deck/A.DET" "$STD_HEADER" "${edited[@]}"
wait_gone "A.DET: its header"
pass "a broken edit leaves the last good version under a notice until it loads again"

make_slide AB X 1e "$STD_HEADER" 50
send F6
wait_line 1 "$(full_row X)"
wait_line 10 "$(window_row X "Line 01 of AB")"
send Escape
expect_exit 0
assert_sane_terminal
pass "a new slide file is reached with F6"

# The console picks a slide: its number and Enter, or g, the arrows and Enter.
CONSOLE=${KORVEL_CONSOLE:?the korvel-console binary (KORVEL_CONSOLE)}
rm -f "$E2E_DIR"/deck/AB.*
standard_deck
start_korvel --hold --console "$SOCKET" 'deck/*.DEB'
wait_slide A
tmx new-window -d -t e2e:1 "$CONSOLE --duration 30 $SOCKET; sleep 600"
console_text() { tmx capture-pane -p -t e2e:1.0; }
console_has() { console_text | grep -qF -- "$1"; }
wait_until 5 "the console to join" console_has "Slide 1 of 3"
console_text | grep -q "Left 0:29:" || fail "no time left: $(console_text)"
tmx send-keys -t e2e:1.0 3 Enter
wait_slide C
tmx send-keys -t e2e:1.0 g
wait_until 5 "the list of slides" console_has "> 3  C.DEB  Line 01 of C"
tmx send-keys -t e2e:1.0 Up
wait_until 5 "the choice to move" console_has "> 2  B.DEB  Line 01 of B"
tmx send-keys -t e2e:1.0 Enter
wait_slide B
wait_until 5 "the console to follow" console_has "Slide 2 of 3"
send Escape
expect_exit 0
pass "the console's number and Enter, and its list, pick a slide"
