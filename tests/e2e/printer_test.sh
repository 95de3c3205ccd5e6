# F8 sends the slide's text to the printer destination: escapes left out,
# tabs as blanks, each line ended by 0x0B 0x0D, a form feed at the end, the
# last stored line never printed; every listing appended to a file.
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_DIR/deck"
make_deb "$E2E_DIR/deck/P.DEB" "2000:P:1e"
make_det "$E2E_DIR/deck/P.DET" "5,30,3,5,31,0,0" \
  "alpha" $'\e[1;33mbeta' $'gamma\tdelta' $'\e[32m\e[44m' "epsilon" "zeta"
printf 'alpha\v\rbeta\v\rgamma delta\v\r\v\repsilon\v\r\f' >"$E2E_DIR/listing"
cat "$E2E_DIR/listing" "$E2E_DIR/listing" >"$E2E_DIR/two-listings"
out=$E2E_DIR/printer.out

size_is() { [[ -f $out && $(stat -c %s "$out") -eq $1 ]]; }

start_korvel --colors 24bit --printer "$out" deck/P.DEB
wait_for "gamma delta"
wait_for "epsilon"
send F8
wait_until 5 "the listing" size_is "$(stat -c %s "$E2E_DIR/listing")"
cmp "$out" "$E2E_DIR/listing" || fail "listing bytes: $(od -c "$out")"
pass "F8 printed the listing"

send F8
wait_until 5 "the second listing" size_is "$(stat -c %s "$E2E_DIR/two-listings")"
cmp "$out" "$E2E_DIR/two-listings" || fail "second listing not appended: $(od -c "$out")"
text_shown "gamma delta" || fail "printing changed the screen"
pass "a second F8 appended the same listing"

send Escape
expect_exit 0
assert_banner "14 1"
assert_sane_terminal

# A printer command, started without a shell, reads the listing on its
# standard input.
rm -f "$out"
start_korvel --colors 24bit --printer "|dd of=$out status=none" deck/P.DEB
wait_for "epsilon"
send F8
wait_until 5 "the listing through a command" size_is "$(stat -c %s "$E2E_DIR/listing")"
send Escape
expect_exit 0
cmp "$out" "$E2E_DIR/listing" || fail "listing through a command: $(od -c "$out")"
assert_sane_terminal
pass "F8 printed through a command"
