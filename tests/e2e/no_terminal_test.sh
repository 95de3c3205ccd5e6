# Without a terminal (no tty on stdin or stdout, no controlling terminal)
# korvel refuses with status 2 and points to korvel-headless.
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_DIR/deck"
make_slide A A 1e "$STD_HEADER" 5
cd "$E2E_DIR" || exit 1
timeout 10 setsid -w "$KORVEL" deck/A.DEB </dev/null >out 2>err
status=$?
[[ $status == 2 ]] || fail "status $status without a terminal, expected 2 (stderr: $(cat err))"
grep -q korvel-headless err || fail "stderr does not name korvel-headless: $(cat err)"
if grep -q $'\e' out err; then fail "escape sequences written without a terminal"; fi
pass "no terminal: status 2"
