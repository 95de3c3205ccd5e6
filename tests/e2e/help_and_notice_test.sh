# F1 lays the help panel over the slide and any key takes it away again
# (Esc included, without ending the show); a key without a command shows
# the notice on row 25. Both leave the screen exactly as they found it.
source "$(dirname "$0")/lib.sh"

# Bright-background mode (header field 6): the notice stands still.
mkdir -p "$E2E_DIR/deck"
make_slide A A 2e "5,60,10,11,31,1,0" 50

notice="Key pressed has no function, press F1 for help."
start_korvel --colors 24bit "deck/A.DEB"
wait_slide A
before=$(pane_text)
before_look=$(pane_look)
# F9 pauses the scrolling, so the screen below stays still; its 300 ms
# pause is over by the time the notice shows.
send F9 F4
wait_for "$notice"
line_is 25 "$(printf 'A%.0s' $(seq 15)) $notice $(printf 'A%.0s' $(seq 16))" ||
  fail "notice not in columns 16 to 64 of row 25"
expect_colours "notice text" "14 12" "$(text_colours "$notice")"
expect_colours "notice edge" "15 12" "$(cell_colours 25 16)"
send x
wait_screen "$before"
[[ $(pane_look) == "$before_look" ]] || fail "colours differ after the notice closed"
pass "notice shown and taken away"

send F1
wait_for "KOR-VEL ZURE-REZOVAZ V.3.5"
title_row="$(printf 'A%.0s' $(seq 10)) ║ KOR-VEL ZURE-REZOVAZ V.3.5    Press Any Key to Go On    ║ $(printf 'A%.0s' $(seq 9))"
line_is 8 "$title_row" || fail "help panel title row misplaced"
text_shown "PgDn  Ahead 1 Page" || fail "help panel key list missing"
text_shown "Esc  End Program" || fail "help panel Esc row missing"
expect_colours "help title" "14 1" "$(text_colours "KOR-VEL")"
expect_colours "help prompt" "7 1" "$(text_colours "Press Any Key")"
expect_colours "help description" "15 1" "$(text_colours "Ahead 1 Page")"
expect_colours "shadow right" "8 0" "$(cell_colours 8 72)"
expect_colours "shadow below" "8 0" "$(cell_colours 19 13)"
expect_colours "beside the shadow" "14 2" "$(cell_colours 19 12)"
[[ $(pane_line 19) == "$(full_row A)" ]] || fail "the shadow changed characters"
pass "help panel shown"

send Escape
wait_screen "$before"
after_look=$(pane_look)
[[ $after_look == "$before_look" ]] ||
  fail "colours differ after the help panel closed: $(diff <(echo "$before_look") <(echo "$after_look"))"
korvel_alive || fail "Esc on the help panel ended the show"
[[ $(pane_flag alternate_on) == 1 ]] || fail "the show left the screen"
pass "help panel taken away by Esc"

# F9 again resumes the scrolling: the show really goes on.
send F9
wait_line 15 "$(footer_row A 2)" 5
send Escape
expect_exit 0
assert_banner "14 1"
assert_sane_terminal
pass "show went on and ended"
