# A terminal that stops reading for good (a stalled ssh link) while keys
# still arrive: the show keeps going without blocking, and SIGTERM ends it at
# once, long before the terminal reads again; so does a Ctrl-C typed.
source "$(dirname "$0")/../e2e/lib.sh"
behind_stall_pty "${2-}"

# Every cell in another colour than its neighbour: long frames, so the
# terminal's buffer would fill at once if the show kept writing.
mkdir -p "$E2E_DIR/deck"
make_checkered_deb "$E2E_DIR/deck/A.DEB" A 1e 4f
make_det "$E2E_DIR/deck/A.DET" "$STD_HEADER" "Line 01 of A"
make_checkered_deb "$E2E_DIR/deck/B.DEB" B 2f 5e
make_det "$E2E_DIR/deck/B.DET" "$STD_HEADER" "Line 01 of B"
# SIGTERM from outside, and Ctrl-C typed on the keyboard that still reaches
# korvel while its output does not.
for stop in TERM:143 C-c:130; do
  rm -f "$E2E_DIR/stall.log"
  start_korvel "$E2E_DIR/stall.log" 14 3000 "$REAL_KORVEL" --colors 24bit 'deck/*.DEB'
  wait_until 5 "the show to start" eval '[[ $(pane_flag alternate_on) == 1 ]]'
  show=$(pgrep -P "$(korvel_pid)") || fail "no korvel under the stalling terminal"
  gone() { [[ ! -e /proc/$show ]] || [[ $(awk '{print $3}' "/proc/$show/stat") == Z ]]; }
  for i in 1 2 3 4; do
    send F6
    sleep 1
  done
  gone && fail "korvel ended before it was asked to"
  case ${stop%:*} in
    C-*) send "${stop%:*}" ;;
    *) kill "-${stop%:*}" "$show" ;;
  esac
  wait_until 3 "korvel to end under ${stop%:*} while its terminal does not read" gone
  [[ -s $E2E_DIR/stall.log ]] && fail "the terminal read again before korvel ended"
  # Once the terminal reads again it sees the show given back.
  expect_exit "${stop#*:}" 20
  assert_sane_terminal
  pass "${stop%:*} ended a show whose terminal had stopped reading"
done
