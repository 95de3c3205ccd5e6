# Slide files deleted or cut while the show runs: the slide on the screen
# lives on from memory, and the show ends quietly (status 0, the blue banner,
# the terminal given back) when it reaches a slide it can no longer load.
source "$(dirname "$0")/../e2e/lib.sh"

standard_deck
start_korvel --colors 24bit 'deck/*.DEB'
wait_slide A
rm "$E2E_DIR/deck/B.DEB"
send F6
expect_exit 0
assert_banner "14 1"
assert_sane_terminal
pass "a background deleted during the show ends it when reached"

standard_deck
start_korvel --colors 24bit 'deck/*.DEB'
wait_slide A
# Gone from the disk: blanking and coming back needs only what was loaded.
rm "$E2E_DIR/deck/A.DEB" "$E2E_DIR/deck/A.DET"
: >"$E2E_DIR/deck/B.DET"
send F9 F7
wait_until 5 "the blank screen" line_is 1 ""
send F7
wait_line 1 "$(full_row A)"
wait_line 10 "$(window_row A "Line 01 of A")"
send F6
expect_exit 0
assert_banner "14 1"
assert_sane_terminal
pass "the current slide survives its deletion; an emptied text ends the show"

standard_deck
start_korvel --colors 24bit 'deck/*.DEB'
wait_slide A
truncate -s 4006 "$E2E_DIR/deck/B.DEB"
send F6
expect_exit 0
assert_sane_terminal
pass "a background cut short during the show ends it when reached"
