# Printers that hold the show up. A reader taking 4 KB a second, as a
# command and behind a FIFO: the 3999-line listing has one budget, so F1
# right after F8 shows the help within a few seconds (a wait per refill of
# the pipe held the show for a minute). A command that neither reads nor
# ends: every F8 returns, each command is ended and reaped at once, and none
# is left behind when korvel ends.
source "$(dirname "$0")/../e2e/lib.sh"

make_slide P P 1e "$STD_HEADER" 3999
make_slide Q Q 2f "$STD_HEADER" 3
# Reads 4 KB, then waits a second, until its input ends.
cat >"$E2E_DIR/slow-reader" <<'SCRIPT'
#!/bin/bash
while IFS= read -r -d '' -N 4096 chunk; do sleep 1; done
SCRIPT
chmod +x "$E2E_DIR/slow-reader"
mkfifo "$E2E_DIR/printer.fifo"

help_shown() { text_shown "Press Any Key to Go On"; }
children_of_korvel() { ps -o pid=,stat=,args= --ppid "$(korvel_pid)"; }
no_children() { [[ -z $(children_of_korvel) ]]; }

for printer in "|$E2E_DIR/slow-reader" "$E2E_DIR/printer.fifo"; do
  fifo_reader=
  if [[ $printer != "|"* ]]; then
    "$E2E_DIR/slow-reader" <>"$printer" &
    fifo_reader=$!
  fi
  start_korvel --colors 24bit --printer "$printer" deck/P.DEB deck/Q.DEB
  wait_slide P
  send F9 F8 F1
  wait_until 4 "the help after F8 to a slow printer" help_shown
  send x F6
  wait_slide Q
  send Escape
  expect_exit 0
  assert_sane_terminal
  [[ -n $fifo_reader ]] && kill "$fifo_reader"
  pass "printer ${printer##*/} taking 4 KB/s: the listing held the show for its budget only"
done

# A length of its own, so that a copy of this test running beside it is not
# taken for a command left behind.
stuck="sleep $((100000000 + $$))"
start_korvel --colors 24bit --printer "|$stuck" deck/P.DEB deck/Q.DEB
wait_slide P
send F9
for press in 1 2 3; do
  send F8 F1
  wait_until 4 "the help after F8 number $press" help_shown
  wait_until 2 "the printer command to be ended and reaped" no_children
  send x
  wait_gone "Press Any Key to Go On"
done
send F6
wait_slide Q
send Escape
expect_exit 0
assert_sane_terminal
pgrep -fx "$stuck" >/dev/null && fail "a printer command outlived korvel"
pass "a printer command that never reads nor ends: ended and reaped at every F8"
