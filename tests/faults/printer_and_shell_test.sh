# A printer command that cannot start or ends at once, and an interpreter
# that cannot start: the command returns at once and the show goes on. (The
# interpreter's failure message stands only until the transition paints over
# it; the headless tests catch it.)
source "$(dirname "$0")/../e2e/lib.sh"

standard_deck
for printer in '|/nonexistent/cmd' '|/bin/true'; do
  start_korvel --colors 24bit --printer "$printer" 'deck/*.DEB'
  wait_slide A
  send F9 F8 F1
  wait_for "Press Any Key to Go On" 3
  send x F6
  wait_slide B
  send Escape
  expect_exit 0
  assert_sane_terminal
  pass "printer $printer: F8 returned and the show went on"
done

KORVEL_ENV=(COMSPEC=/nonexistent/shell)
start_korvel --colors 24bit 'deck/*.DEB'
wait_slide A
send F9
before=$(pane_text)
send F2
wait_screen "$before" 5
assert_show_modes
send F6
wait_slide B
send Escape
expect_exit 0
assert_sane_terminal
pass "an interpreter that cannot start: the slide again, the show goes on"
