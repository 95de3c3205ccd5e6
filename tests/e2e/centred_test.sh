# In a 100 x 30 terminal the 80 x 25 screen stands in the middle; without
# the mouse no mouse reporting is asked for.
source "$(dirname "$0")/lib.sh"

standard_deck
E2E_SIZE=100x30
start_korvel --colors 24bit --no-mouse deck/A.DEB
pad=$(printf '%10s' '')
wait_line 3 "$pad$(full_row A)"
wait_line 12 "$pad$(window_row A "Line 01 of A")"
wait_line 17 "$pad$(footer_row A 1)"
wait_line 27 "$pad$(full_row A)"
for row in 1 2 28 29 30; do
  line_is $row "" || fail "row $row outside the screen is not blank"
done
expect_colours "top left cell" "14 1" "$(cell_colours 3 11)"
assert_show_modes nomouse
for flag in mouse_any_flag mouse_all_flag mouse_button_flag mouse_standard_flag mouse_sgr_flag; do
  [[ $(pane_flag $flag) == 0 ]] || fail "$flag on with --no-mouse"
done
pass "screen centred in 100x30"

send Escape
expect_exit 0
assert_banner "14 1"
assert_sane_terminal
