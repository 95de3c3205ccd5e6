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

# A recording asked for is opened before the terminal: without a terminal the
# old file stays as it was and nothing is left beside it; a symbolic link is
# refused, not followed.
echo "the old recording" >old.cast
timeout 10 setsid -w "$KORVEL" --record old.cast deck/A.DEB </dev/null >out 2>err
status=$?
[[ $status == 2 ]] || fail "status $status with --record and no terminal, expected 2"
[[ $(cat old.cast) == "the old recording" ]] || fail "--record without a terminal changed the old file"
[[ -z $(ls -A | grep '\.part$') ]] || fail "--record without a terminal left $(ls -A | grep '\.part$')"
echo "keep me" >precious
ln -s precious link.cast
timeout 10 setsid -w "$KORVEL" --record link.cast deck/A.DEB </dev/null >out 2>err
status=$?
[[ $status == 2 ]] || fail "status $status with --record onto a link, expected 2"
grep -q "link.cast: is a symbolic link" err || fail "--record onto a link: $(cat err)"
[[ $(cat precious) == "keep me" ]] || fail "--record wrote through a symbolic link"
pass "--record: a link refused, the old file kept when the show cannot start"
