# The presenter console: korvel --console in one tmux window, korvel-console
# in another. The console names the slide, the next one and the page, shows
# the notes as they are written (and nothing that could steer its terminal),
# tells the time, and its keys act on the show; it can go and come back
# without the show noticing, and the show's end ends it with status 0.
source "$(dirname "$0")/lib.sh"

CONSOLE=${KORVEL_CONSOLE:?the korvel-console binary (KORVEL_CONSOLE)}
SOCKET=$E2E_DIR/talk
CONSOLE_TARGET=e2e:1.0

standard_deck
printf 'Welcome the room.\nMention the café — and the 日本 office.\n' >"$E2E_DIR/deck/A.NOTES"
printf 'Colour \e[31mred\e[0m here\a.\n' >"$E2E_DIR/deck/b.notes"

# start_console: korvel-console in a second window of the show's session,
# recording its pid, then `stty -a` and "CEXIT=<status>" when it ends.
start_console() {
  local wrapper=$E2E_DIR/console.sh
  rm -f "$E2E_DIR/console.pid" "$E2E_DIR/console-stty.txt"
  {
    echo '#!/bin/bash'
    printf "bash -c 'echo \$\$ >%q; exec \"\$@\"' console %q %q\n" "$E2E_DIR/console.pid" \
      "$CONSOLE" "$SOCKET"
    echo 'rc=$?'
    printf 'stty -a >%q 2>&1\n' "$E2E_DIR/console-stty.txt"
    echo 'echo "CEXIT=$rc"'
    echo 'exec sleep 600'
  } >"$wrapper"
  tmx kill-window -t "$CONSOLE_TARGET" >/dev/null 2>&1
  tmx new-window -d -t e2e:1 "bash --norc --noprofile $wrapper" || fail "no console window"
  wait_until 5 "the console to start" test -s "$E2E_DIR/console.pid"
}

console_text() { tmx capture-pane -p -t "$CONSOLE_TARGET"; }
console_shows() { console_text | grep -qxF -- "$1"; }
wait_console() { wait_until "${2:-5}" "the console to show \"$1\"" console_shows "$1"; }
console_ended() { console_text | grep -q CEXIT=; }
console_exit() {
  wait_until 5 "the console to end" console_ended
  console_text | grep -o 'CEXIT=[0-9]*' | cut -d= -f2
}
console_sane() {
  local word
  wait_until 5 "the console's stty record" test -s "$E2E_DIR/console-stty.txt"
  for word in icanon echo icrnl; do
    tr -s ' \n' '\n\n' <"$E2E_DIR/console-stty.txt" | grep -qx -- "$word" ||
      fail "the console left its terminal without $word"
  done
  [[ $(tmx display -p -t "$CONSOLE_TARGET" '#{alternate_on} #{cursor_flag}') == "0 1" ]] ||
    fail "the console left its terminal on the alternate screen or without a cursor"
}

start_korvel --console "$SOCKET" --colors 24bit 'deck/*.DEB'
started=$(date +%s)
wait_slide A
[[ $(stat -c '%F %a' "$SOCKET") == "socket 600" ]] || fail "socket is $(stat -c '%F %a' "$SOCKET")"
pass "the socket is there, mode 0600"

start_console
wait_console "Slide 1 of 3  A.DEB"
wait_console "Next  B.DEB"
wait_console "Page 1 of 10, lines 1-5 of 50"
# The notes stand under the ruler, line for line as in the file.
[[ $(console_text | sed -n '6,7p') == "$(cat "$E2E_DIR/deck/A.NOTES")" ]] ||
  fail "notes shown: $(console_text | sed -n '6,7p')"
pass "the console names slide, next slide and page, and shows the notes"

times=$(console_text | sed -n 4p)
[[ $times =~ ^Elapsed\ 0:00:([0-9][0-9])\ \ \ Clock\ ([0-9][0-9]):([0-9][0-9]):([0-9][0-9])$ ]] ||
  fail "times row: $times"
elapsed=$((10#${BASH_REMATCH[1]}))
((elapsed <= $(date +%s) - started + 1)) || fail "elapsed $elapsed s is more than has passed"
shown=$((10#${BASH_REMATCH[2]} * 3600 + 10#${BASH_REMATCH[3]} * 60 + 10#${BASH_REMATCH[4]}))
now=$((10#$(date +%H) * 3600 + 10#$(date +%M) * 60 + 10#$(date +%S)))
diff=$(((now - shown + 86400) % 86400))
((diff <= 2)) || fail "the clock shows $shown s of the day, it is $now"
pass "elapsed time and clock are right"

tmx send-keys -t "$CONSOLE_TARGET" F6
wait_slide B
wait_console "Slide 2 of 3  B.DEB"
wait_console "Colour �[31mred�[0m here�."
console_capture=$(tmx capture-pane -p -e -t "$CONSOLE_TARGET")
grep -q $'\e\\[[0-9;]*31' <<<"$console_capture" && fail "the notes' escape turned the console red"
pass "the console's F6 moves the show on; notes cannot steer the terminal"

tmx send-keys -t "$CONSOLE_TARGET" F9 PageDown
wait_line 15 "$(footer_row B 2)" 2
wait_console "Page 2 of 10, lines 6-10 of 50"
tmx send-keys -t "$CONSOLE_TARGET" End
wait_line 15 "$(footer_row B 10)" 2
wait_console "Page 10 of 10, lines 46-50 of 50"
tmx send-keys -t "$CONSOLE_TARGET" PageUp
wait_line 15 "$(footer_row B 9)" 2
tmx send-keys -t "$CONSOLE_TARGET" Home
wait_line 15 "$(footer_row B 1)" 2
tmx send-keys -t "$CONSOLE_TARGET" F5
wait_slide A
wait_console "Slide 1 of 3  A.DEB"
# Keys other than the console's own are not passed on: F1 would open the help.
tmx send-keys -t "$CONSOLE_TARGET" F1
holds_for 0.5 "the show without help" line_is 1 "$(full_row A)"
pass "F9, PgDn, End, PgUp, Home and F5 from the console act on the show"

second=$("$CONSOLE" "$SOCKET" 2>&1 </dev/null)
rc=$?
[[ $rc == 1 && $second == *"has a console already"* ]] || fail "a second console: $rc $second"
pass "a second console is refused"

kill -TERM "$(cat "$E2E_DIR/console.pid")"
[[ $(console_exit) == 143 ]] || fail "the console did not end by SIGTERM"
console_sane
korvel_alive || fail "the show ended with its console"
send F6
wait_slide B
assert_show_modes
pass "a console ended by a signal gives its terminal back and leaves the show running"

start_console
wait_console "Slide 2 of 3  B.DEB"
kill -KILL "$(cat "$E2E_DIR/console.pid")"
sleep 0.2
korvel_alive || fail "the show ended when its console was killed"
send F6
wait_slide C
start_console
wait_console "Slide 3 of 3  C.DEB"
wait_console "(no notes for this slide)"
pass "a killed console leaves the show running, and a new one joins"

send Escape
expect_exit 0
assert_sane_terminal
[[ $(console_exit) == 0 ]] || fail "the console ended with $(console_exit) after the show"
console_sane
[[ ! -e $SOCKET ]] || fail "the socket is left behind"
pass "Esc in the show ends both with status 0"
