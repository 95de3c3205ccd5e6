# On a Linux console with 16 colours: only the 16 basic and bright SGR
# colours are sent, bit 7 as a bright background in bright mode.
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_DIR/deck"
make_deb "$E2E_DIR/deck/L.DEB" "1280:L:1e" "720:h:9e"
mapfile -t lines < <(numbered_lines Line 50 | sed 's/$/ of L/')
make_det "$E2E_DIR/deck/L.DET" "5,60,10,11,31,1,0" "${lines[@]}"
KORVEL_ENV=(TERM=linux)

start_korvel --colors 16 deck/L.DEB
wait_line 10 "$(window_row L "Line 01 of L")"
wait_line 20 "$(full_row h)"
expect_colours "plain cell" "14 1" "$(cell_colours 1 1)"
expect_colours "bit-7 cell" "14 9" "$(cell_colours 20 1)"
expect_colours "text" "15 1" "$(text_colours "Line 01 of L")"
if pane_colours | grep -qE $'\e\\[[34]8;'; then
  fail "extended colours sent with --colors 16"
fi
pass "16 colours"

send Escape
expect_exit 0
assert_banner "14 1"
pane_colours | grep -qE $'\e\\[[34]8;' && fail "extended colours in the banner"
assert_sane_terminal
