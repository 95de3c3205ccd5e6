# Ctrl-C, SIGHUP and a real hang-up at the pattern prompt end korvel as they
# would end the show (130, 129), never with "Error: No file(s) found" and 4;
# a real hang-up during the show ends it with 129 too. Ctrl-D at the prompt
# is an empty answer, and nothing is found.
source "$(dirname "$0")/../e2e/lib.sh"

prompted() { wait_for "Enter path and filename:"; }

start_korvel --colors 24bit
prompted
send C-c
expect_exit 130
text_absent "No file(s) found" || fail "Ctrl-C at the prompt reported no files"
assert_sane_terminal
pass "Ctrl-C at the prompt: status 130"

start_korvel --colors 24bit
prompted
kill -HUP "$(korvel_pid)"
expect_exit 129
text_absent "No file(s) found" || fail "SIGHUP at the prompt reported no files"
pass "SIGHUP at the prompt: status 129"

start_korvel --colors 24bit
prompted
send C-d
expect_exit 4
wait_for "Error: No file(s) found"
pass "Ctrl-D at the prompt: no files, status 4"

# The terminal itself goes (the pane's server ends, as a dropped ssh link
# would), at the prompt and during the show: korvel sees the end of its
# input and, not being the session's leader, no signal from the kernel. The
# wrapper outlives the hang-up to record how korvel ended.
standard_deck
for moment in prompt show; do
  args=(--colors 24bit)
  [[ $moment == show ]] && args+=('deck/*.DEB')
  {
    echo 'trap : HUP INT'
    printf 'cd %q || exit 99\n' "$E2E_DIR"
    printf "bash -c 'echo \$\$ >pid; exec \"\$@\"' korvel-launch %q " "$KORVEL"
    printf '%q ' "${args[@]}"
    echo '2>err.txt'
    echo 'echo $? >status.txt'
  } >"$E2E_DIR/hangup.sh"
  rm -f "$E2E_DIR/pid" "$E2E_DIR/status.txt"
  start_pane "bash --norc --noprofile $E2E_DIR/hangup.sh"
  wait_until 5 "korvel to start" test -s "$E2E_DIR/pid"
  if [[ $moment == prompt ]]; then prompted; else wait_slide A; fi
  tmx kill-server
  wait_until 5 "korvel to end after the hang-up" test -s "$E2E_DIR/status.txt"
  status=$(cat "$E2E_DIR/status.txt")
  [[ $status == 129 ]] || fail "a hang-up at the $moment gave status $status: $(cat "$E2E_DIR/err.txt")"
  grep -q "no file pattern" "$E2E_DIR/err.txt" && fail "a hang-up at the $moment reported no pattern"
  pass "the terminal hung up with korvel at the $moment: status 129"
done
