# A pattern that matches nothing: the error text, the banner on red, status
# 4. With no pattern the program asks for one.
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_DIR/deck"
make_det "$E2E_DIR/deck/ONLY.DET" "$STD_HEADER" "a text without a background"
start_korvel --colors 24bit 'nowhere/*.DEB' 'deck/*.*'
expect_exit 4
wait_for "Error: No file(s) found"
assert_banner "0 4"
error_row=$(pane_text | grep -nF "Error: No file(s) found" | cut -d: -f1)
banner_row=$(pane_text | grep -nF "$BANNER_TITLE" | cut -d: -f1)
((error_row < banner_row)) || fail "the error text is not above the banner"
assert_sane_terminal
pass "no match: status 4, banner on red"

start_korvel --colors 24bit
wait_for "Enter path and filename:"
text_shown 'Usage   :  [<drive>:\<path>\]<filename>.[<extension>]' || fail "no usage line"
text_shown 'Example :  C:\PATH\*.*' || fail "no example line"
send_text "deck/nothing"
send Enter
expect_exit 4
wait_for "Error: No file(s) found"
assert_banner "0 4"
assert_sane_terminal
pass "prompted pattern that matches nothing"
