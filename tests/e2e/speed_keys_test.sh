# "+" makes the scrolling faster, down to a line a tick, so the text runs
# to its end and the show moves on long before its own pace would.
source "$(dirname "$0")/lib.sh"

standard_deck
start_korvel --colors 24bit deck/A.DEB deck/B.DEB
wait_slide A
# 40 ticks less: 20 presses, and a few more that must not make it negative.
send $(printf '+ %.0s' $(seq 24))
# At its own pace page 10 would come after about 100 s.
wait_line 15 "$(footer_row A 10)" 6
wait_slide B 4
pass "faster scrolling ran the text to its end"

# The next text file sets its own pace again.
holds_for 1.5 "the next slide's first page at its own pace" line_is 15 "$(footer_row B 1)"
pass "the next slide scrolls at its own pace"
send Escape
expect_exit 0
assert_sane_terminal
