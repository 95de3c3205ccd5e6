# The show starts on its first slide, scrolls by itself, moves on to the
# following slide when the text has stood to its end, goes round the circle,
# and Esc ends it with the banner on blue and status 0.
source "$(dirname "$0")/lib.sh"

# A narrow window (12 columns: a step every 9 ticks, half a second) over a
# short text (4 lines, 3 rows: one step to the last page).
mkdir -p "$E2E_DIR/deck"
for name in A B; do
  make_deb "$E2E_DIR/deck/$name.DEB" "2000:$name:2e"
  make_det "$E2E_DIR/deck/$name.DET" "3,12,10,35,31,0,0" \
    "Line 01 of $name" "Line 02 of $name" "Line 03 of $name" "Line 04 of $name"
done
row() { printf '%s%-12s%s' "$(printf "$1%.0s" $(seq 34))" "$2" "$(printf "$1%.0s" $(seq 34))"; }

# The pattern's extension is replaced by .DEB, so *.* finds the backgrounds.
start_korvel --colors 24bit 'deck/*.*'
wait_line 1 "$(full_row A)"
wait_line 10 "$(row A "Line 01 of A")"
wait_line 13 "$(row A "   - 1 -")"
assert_show_modes
expect_colours "background" "14 2" "$(cell_colours 1 1)"
expect_colours "text" "15 1" "$(text_colours "Line 01 of A")"
expect_colours "page label" "15 1" "$(text_colours "- 1 -")"
pass "first slide shown"

wait_line 13 "$(row A "   - 2 -")" 3
wait_line 10 "$(row A "Line 02 of A")" 1
wait_line 12 "$(row A "Line 04 of A")" 1
pass "scrolled by itself"

wait_line 1 "$(full_row B)" 5
wait_line 10 "$(row B "Line 01 of B")"
pass "moved on to the following slide"

wait_line 1 "$(full_row A)" 6
wait_line 10 "$(row A "Line 01 of A")"
pass "went round to the first slide again"

send Escape
expect_exit 0
assert_banner "14 1"
assert_sane_terminal
pass "Esc ended the show"
