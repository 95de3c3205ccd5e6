# Signals at random moments of a run (the first transition, a transition
# between slides, the help panel, the blank screen), many runs from a fixed
# seed: INT, TERM and HUP end the show with 128 + n and the terminal given
# back; TSTP stops it with the terminal given back, CONT brings it back, and
# Esc then ends it with 0.
source "$(dirname "$0")/../e2e/lib.sh"

RANDOM=4242
RUNS=${FAULT_SIGNAL_RUNS:-20}
signals=(INT TERM HUP TSTP)
moments=(start transition help blank)

stopped() { [[ $(awk '{print $3}' "/proc/$(korvel_pid)/stat" 2>/dev/null) == T ]]; }
alternate_is() { [[ $(pane_flag alternate_on) == "$1" ]]; }

reach() {
  case $1 in
    start) wait_until 5 "the show to take the screen" alternate_is 1 ;;
    transition) wait_slide A; send F6 ;;
    help) wait_slide A; send F1; wait_for "Press Any Key to Go On" ;;
    blank) wait_slide A; send F7; wait_until 5 "the blank screen" line_is 1 "" ;;
  esac
}

# Keys that end the show from that moment, once it is running again.
finish() {
  case $1 in
    help) send Escape Escape ;;
    blank) send F7 Escape ;;
    *) send Escape ;;
  esac
}

standard_deck
for ((run = 1; run <= RUNS; run++)); do
  sig=${signals[RANDOM % 4]}
  moment=${moments[RANDOM % 4]}
  pause=$(printf '0.%03d' $((RANDOM % 300)))
  start_korvel --colors 24bit 'deck/*.DEB'
  reach "$moment"
  sleep "$pause"  # the random moment itself
  kill -"$sig" "$(korvel_pid)"
  if [[ $sig == TSTP ]]; then
    wait_until 5 "korvel to stop" stopped
    wait_until 5 "the terminal given back while stopped" alternate_is 0
    kill -CONT "$(korvel_pid)"
    wait_until 5 "the show back on the alternate screen" alternate_is 1
    finish "$moment"
    expect_exit 0 10
  else
    expect_exit $((128 + $(kill -l "$sig"))) 5
  fi
  assert_banner "14 1"
  assert_sane_terminal
  echo "run $run: SIG$sig at $moment + ${pause}s ok"
done
pass "$RUNS runs with signals at random moments"
