# The terminal shrunk to 40 x 10 during a transition and brought back: the
# screen then is the slide exactly as it was shown before, colours included.
source "$(dirname "$0")/../e2e/lib.sh"

pane_width() { tmx display -p -t "$E2E_TARGET" '#{pane_width}'; }
width_is() { [[ $(pane_width) == "$1" ]]; }
resize() { tmx resize-window -t e2e -x "$1" -y "$2" >/dev/null; }

make_slide A A 1e "$STD_HEADER" 3
make_slide B B 2f "$STD_HEADER" 3
start_korvel --colors 24bit deck/A.DEB deck/B.DEB
wait_slide A
reference_text=$(pane_text)
reference_look=$(pane_look)

for size in "40 10" "40 10" "81 26"; do
  send F6
  resize $size
  wait_until 5 "the pane to take its new size" width_is "${size% *}"
  resize 80 25
  wait_until 5 "the pane to come back" width_is 80
  wait_slide B
  send F5
  wait_screen "$reference_text" 10
  [[ $(pane_look) == "$reference_look" ]] || fail "colours differ after the resize to $size"
done
pass "resized during transitions, the slide is shown exactly again"
send Escape
expect_exit 0
assert_sane_terminal
