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
