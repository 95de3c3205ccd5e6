# A terminal that stops reading for three seconds in the middle of a
# transition: the show's writes block, keys typed meanwhile still steer it,
# and once the terminal reads again the screen is right and Esc ends it.
source "$(dirname "$0")/../e2e/lib.sh"
behind_stall_pty "${2-}"

# Every cell in another colour than its neighbour: each frame of a transition
# is long, so the terminal's buffer fills while it is not read.
mkdir -p "$E2E_DIR/deck"
make_checkered_deb "$E2E_DIR/deck/A.DEB" A 1e 4f
make_det "$E2E_DIR/deck/A.DET" "$STD_HEADER" "Line 01 of A" "Line 02 of A" "Line 03 of A"
make_slide B B 2f "$STD_HEADER" 50
stall_log=$E2E_DIR/stall.log
start_korvel "$stall_log" 3 2000 "$REAL_KORVEL" --colors 24bit 'deck/*.DEB'
wait_until 5 "the stall to begin" eval '[[ $(pane_flag alternate_on) == 1 ]]'
# F9 pauses slide B's scrolling, so its first page stands however long the
# stall and a busy machine hold things up.
send F6 F9
wait_until 10 "the stall to end" test -s "$stall_log"
queued=$(awk '{print $2}' "$stall_log")
((queued > 0)) || fail "the show wrote nothing while the terminal did not read"
wait_slide B 10
wait_line 25 "$(full_row B)"
send Escape
expect_exit 0
assert_banner "14 1"
assert_sane_terminal
pass "stalled for 3 s with $queued bytes queued, then steered and ended"
