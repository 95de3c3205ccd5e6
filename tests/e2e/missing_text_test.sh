# A slide whose text file is missing ends the show when it is reached, as
# Esc would: the banner on blue and status 0.
source "$(dirname "$0")/lib.sh"

standard_deck
rm "$E2E_DIR/deck/B.DET"
start_korvel --colors 24bit deck/A.DEB deck/B.DEB deck/C.DEB
wait_slide A
send F6
expect_exit 0
assert_banner "14 1"
assert_sane_terminal
pass "a missing text ended the show"
