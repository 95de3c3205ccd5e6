# A locale that is not UTF-8 gets no byte of 0x80 or above, with the box
# lines drawn in the terminal's own line-drawing set; a terminal that cannot
# place the cursor is refused with status 2, unless --force.
source "$(dirname "$0")/lib.sh"

# Row 1: a double and a single horizontal line, then accented letters and
# shades; the rest of the screen blank. Row 10 on: the window.
mkdir -p "$E2E_DIR/deck"
make_deb "$E2E_DIR/deck/A.DEB" "20:\\xcd:1e" "20:\\xc4:1e" "20:\\x82:1e" "20:\\xb1:1e" "1920: :1e"
make_det "$E2E_DIR/deck/A.DET" "$STD_HEADER" "caf"$'\x82'" au lait" "" ""
raw=$E2E_DIR/raw.out

KORVEL_ENV=(LC_ALL=C)
E2E_PIPE=$raw start_korvel --seed 1 deck/A.DEB
wait_for "cafe au lait"
send F1
wait_for "Key"
send Escape
send Escape
expect_exit 0
high=$(od -An -v -tu1 "$raw" | tr -s ' ' '\n' | awk '$1 >= 128' | wc -l)
[[ $high == 0 ]] || fail "$high bytes of 0x80 or above sent in the C locale"
# tmux marks the cells it drew from the line-drawing set with SO and SI.
grep -qF $'\x0e'"l$(printf 'q%.0s' $(seq 35))k" <(pane_colours) ||
  fail "the banner's frame is not drawn in the line-drawing set"
pass "C locale: 7-bit bytes only, lines from the line-drawing set"
assert_sane_terminal

KORVEL_ENV=(LC_ALL=C.UTF-8)
start_korvel --charset ascii --seed 1 deck/A.DEB
wait_for "cafe au lait"
row=$(pane_line 1)
[[ ${row:0:60} == "$(printf 'q%.0s' $(seq 40))eeeeeeeeeeeeeeeeeeee" ]] ||
  fail "--charset ascii: row 1 reads \"${row:0:60}\""
send Escape
expect_exit 0
pass "--charset ascii overrides a UTF-8 locale"

KORVEL_ENV=(TERM=dumb)
E2E_PIPE=$E2E_DIR/dumb.out start_korvel deck/A.DEB
expect_exit 2
text_shown "korvel: TERM=dumb: the terminal cannot move the cursor (--force shows anyway)" ||
  fail "no clear refusal for TERM=dumb: $(pane_text)"
grep -qF $'\e[?1049h' "$E2E_DIR/dumb.out" && fail "the show started on a dumb terminal"
pass "TERM=dumb: refused with status 2"

start_korvel --force deck/A.DEB
wait_for "café au lait"
send Escape
expect_exit 0
pass "TERM=dumb --force: shown all the same"
