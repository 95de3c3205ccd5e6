# Ctrl-C and SIGTERM end the show like Esc (the terminal given back, the
# banner on blue) with status 128 + the signal.
source "$(dirname "$0")/lib.sh"

standard_deck
start_korvel --colors 24bit 'deck/*.DEB'
wait_slide A
send C-c
expect_exit 130
assert_banner "14 1"
assert_sane_terminal
pass "Ctrl-C: status 130"

# As soon as the show has the screen, most likely during the first
# transition.
start_korvel --colors 24bit 'deck/*.DEB'
wait_until 5 "the show to take the screen" flag_is alternate_on 1
kill -TERM "$(korvel_pid)"
expect_exit 143
assert_banner "14 1"
assert_sane_terminal
pass "SIGTERM: status 143"
