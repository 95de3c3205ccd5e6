# An interpreter without job control (a script reading lines until "exit")
# stops on the Ctrl-Z typed to it: korvel continues it at once, so the
# terminal keeps working; the lines typed next reach it, "exit" brings the
# slide back, and the show goes on.
source "$(dirname "$0")/../e2e/lib.sh"

standard_deck
cat >"$E2E_DIR/interpreter" <<SCRIPT
#!/bin/sh
echo "line reader ready"
while read line; do
  echo "got:\$line" >>"$E2E_DIR/lines.txt"
  echo "got:\$line"
  [ "\$line" = exit ] && exit 0
done
SCRIPT
chmod +x "$E2E_DIR/interpreter"
KORVEL_ENV=(COMSPEC="$E2E_DIR/interpreter")
E2E_JOB_CONTROL=1

reader_pid() { pgrep -f -P "$(korvel_pid)" "$E2E_DIR/interpreter"; }
reader_state() { local pid; pid=$(reader_pid) || { echo gone; return; }; awk '{print $3}' "/proc/$pid/stat"; }
got() { grep -qx "got:$1" "$E2E_DIR/lines.txt" 2>/dev/null; }

start_korvel --colors 24bit deck/A.DEB deck/B.DEB
wait_slide A
before=$(pane_text)
send F9 F2
wait_for "line reader ready"
for stop in C-z C-z; do
  send "$stop"
  # The stop and the continue may come between two polls: what counts is
  # that the reader never stays stopped and still reads what is typed.
  holds_for 0.5 "the reader running" eval '[[ $(reader_state) != T ]]'
done
send_text "hello"
send Enter
wait_until 5 "the reader to get the line typed after Ctrl-Z" got hello
send_text "exit"
send Enter
wait_screen "$before" 5
assert_show_modes
pass "Ctrl-Z in an interpreter without job control: continued, the terminal kept working"

send F6
wait_slide B
send Escape
expect_exit 0
assert_sane_terminal
pass "the show went on after the stopped interpreter"
