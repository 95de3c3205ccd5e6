# The slide and page keys: F6 and F5 (and the right and left mouse buttons)
# move round the circle of slides, PgDn, End and Home move the window, and
# F3 locks the keyboard until F3 is pressed again.
source "$(dirname "$0")/lib.sh"

standard_deck
# Lower-case: patterns match whatever the case of the names.
start_korvel --colors 24bit 'deck/*.deb'
wait_slide A
expect_colours "slide A" "14 1" "$(cell_colours 1 1)"
send F6
wait_slide B
expect_colours "slide B" "15 2" "$(cell_colours 1 1)"
send F6
wait_slide C
send F6
wait_slide A
pass "F6 goes round A B C A"
send F5
wait_slide C
send F5
wait_slide B
pass "F5 goes back round A C B"

# Paused (F9), so only the keys move the window.
send F9 PageDown PageDown
wait_line 15 "$(footer_row B 3)" 2
wait_line 10 "$(window_row B "Line 11 of B")" 1
send End
wait_line 15 "$(footer_row B 10)" 2
wait_line 14 "$(window_row B "Line 50 of B")" 1
send Home
wait_line 15 "$(footer_row B 1)" 2
wait_line 10 "$(window_row B "Line 01 of B")" 1
pass "PgDn, End and Home move the window"

# The wheel moves the window a line at a time.
send_text $'\e[<65;40;12M'
wait_line 10 "$(window_row B "Line 02 of B")" 2
wait_line 15 "$(footer_row B 2)" 1
send_text $'\e[<64;40;12M'
wait_line 10 "$(window_row B "Line 01 of B")" 2
pass "the mouse wheel scrolls"

# SGR mouse reports, press and release: right is the following slide, left
# the previous one.
send_text $'\e[<2;40;12M\e[<2;40;12m'
wait_slide C
send_text $'\e[<0;40;12M\e[<0;40;12m'
wait_slide B
pass "mouse buttons change slides"

send F3 F6
holds_for 0.6 "slide B under the keyboard lock" line_is 1 "$(full_row B)"
send F3 F6
wait_slide C
pass "F3 locks and unlocks the keyboard"

send Escape
expect_exit 0
assert_banner "14 1"
assert_sane_terminal
