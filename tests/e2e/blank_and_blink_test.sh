# F7 blanks the screen until F7 is pressed again, whatever else is pressed;
# F10 switches attribute bit 7 between blinking and bright backgrounds.
source "$(dirname "$0")/lib.sh"

# Rows 1-16 plain yellow on blue; rows 17-25 the same with bit 7 set.
mkdir -p "$E2E_DIR/deck"
make_deb "$E2E_DIR/deck/A.DEB" "1280:A:1e" "720:b:9e"
mapfile -t lines < <(numbered_lines Line 50 | sed 's/$/ of A/')
make_det "$E2E_DIR/deck/A.DET" "$STD_HEADER" "${lines[@]}"

start_korvel --colors 24bit deck/A.DEB
wait_line 10 "$(window_row A "Line 01 of A")"
wait_line 15 "$(footer_row A 1)"
# Paused, so the window stays on its first page throughout.
send F9

# Blink mode: bit-7 cells stand on the dark background and their glyphs
# come and go.
wait_line 20 "$(full_row b)" 2
wait_line 20 "" 2
wait_line 20 "$(full_row b)" 2
expect_colours "blinking cell background" 1 "$(bg_at 20 1)"
pass "bit 7 blinks"

send F10
wait_until 2 "bright background" colours_are 20 1 "14 9"
holds_for 0.6 "steady glyphs in bright mode" line_is 20 "$(full_row b)"
expect_colours "plain cell" "14 1" "$(cell_colours 1 1)"
send F10
wait_until 2 "dark background again" bg_is 20 40 1
wait_line 20 "" 2
pass "F10 switches bit 7 to bright backgrounds and back"

blank() { ! pane_text | grep -q '[^[:space:]]'; }
send F7
wait_until 3 "a blank screen" blank
send Escape F1 PageDown x
holds_for 0.6 "the blank screen" blank
korvel_alive || fail "a key on the blank screen ended the show"
send F7
wait_line 1 "$(full_row A)" 3
wait_line 10 "$(window_row A "Line 01 of A")"
wait_line 15 "$(footer_row A 1)"
pass "F7 blanks until F7"

send Escape
expect_exit 0
assert_banner "14 1"
assert_sane_terminal
