# F2 hands the terminal, cooked, to the interpreter named by COMSPEC, with
# the message on the main screen, and comes back to the same slide.
source "$(dirname "$0")/lib.sh"

standard_deck
cat >"$E2E_DIR/interpreter" <<SCRIPT
#!/bin/sh
stty -a >"$E2E_DIR/child-stty.txt"
echo "stand-in interpreter ready"
read line
echo "read:\$line" >"$E2E_DIR/child-read.txt"
exit 3
SCRIPT
chmod +x "$E2E_DIR/interpreter"
KORVEL_ENV=(COMSPEC="$E2E_DIR/interpreter")

start_korvel --colors 24bit deck/A.DEB deck/B.DEB
wait_slide A
before=$(pane_text)
# F9 pauses the scrolling first, so the slide comes back on the same lines.
send F9 F2
wait_for "stand-in interpreter ready"
text_shown "Type 'EXIT' to resume display . . ." || fail "no resume message"
[[ $(pane_flag alternate_on) == 0 ]] || fail "the interpreter runs on the alternate screen"
[[ $(pane_flag cursor_flag) == 1 ]] || fail "the interpreter runs with the cursor hidden"
[[ $(pane_flag mouse_sgr_flag) == 0 ]] || fail "mouse reporting on under the interpreter"
child_stty=$(tr -s ' \n' '\n\n' <"$E2E_DIR/child-stty.txt")
for word in icanon echo isig icrnl; do
  grep -qx -- "$word" <<<"$child_stty" || fail "interpreter got a terminal without $word"
done
pass "interpreter started on a cooked terminal"

send_text "exit"
send Enter
wait_screen "$before" 5
[[ $(cat "$E2E_DIR/child-read.txt") == "read:exit" ]] || fail "interpreter read the wrong line"
assert_show_modes
pass "the same slide came back"

send F6
wait_slide B
send Escape
expect_exit 0
assert_banner "14 1"
assert_sane_terminal

# Under `korvel --record - >FILE` (standard output a file, standard input
# nothing) the interpreter still gets the terminal, all three of its standard
# streams: what it writes shows on the screen and never reaches the recording.
cat >"$E2E_DIR/talker" <<SCRIPT
#!/bin/sh
streams=""
[ -t 0 ] && streams="\${streams}in "
[ -t 1 ] && streams="\${streams}out "
[ -t 2 ] && streams="\${streams}err"
echo "\$streams" >"$E2E_DIR/child-streams.txt"
echo "interpreter says MARK-OUT"
echo "interpreter says MARK-ERR" >&2
read line
exit 0
SCRIPT
chmod +x "$E2E_DIR/talker"
printf '#!/bin/bash\nexec %q --record - "$@" >%q </dev/null\n' "$KORVEL" "$E2E_DIR/talk.cast" \
  >"$E2E_DIR/recording-korvel"
chmod +x "$E2E_DIR/recording-korvel"
real_korvel=$KORVEL
KORVEL=$E2E_DIR/recording-korvel
KORVEL_ENV=(COMSPEC="$E2E_DIR/talker")
start_korvel --colors 24bit deck/A.DEB
KORVEL=$real_korvel
wait_slide A
send F9 F2
wait_for "interpreter says MARK-ERR"
text_shown "interpreter says MARK-OUT" || fail "the interpreter's output is not on the screen"
[[ $(cat "$E2E_DIR/child-streams.txt") == "in out err" ]] ||
  fail "the interpreter's terminal streams: $(cat "$E2E_DIR/child-streams.txt")"
send_text "exit"
send Enter
wait_slide A
send Escape
expect_exit 0
assert_sane_terminal
if grep -q "MARK-" "$E2E_DIR/talk.cast"; then fail "the interpreter's output went into the recording"; fi
head -n 1 "$E2E_DIR/talk.cast" | grep -q '"version":2' || fail "the recording is not asciicast"
pass "under --record -, the interpreter has the terminal and the recording stays a cast"
