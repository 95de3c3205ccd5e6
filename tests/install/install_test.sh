# cmake --install into a scratch prefix gives working programs, readable
# manual pages, the demo deck and the completion, with no build path in
# the programs.
#   install_test.sh BUILD_DIR SOURCE_DIR [clean|sanitized]
# A sanitized build keeps object names for its reports: its paths are not
# checked.
set -u
build=${1:?usage: install_test.sh BUILD_DIR SOURCE_DIR [clean|sanitized]}
source_dir=${2:?usage: install_test.sh BUILD_DIR SOURCE_DIR [clean|sanitized]}
kind=${3:-clean}
prefix=$(mktemp -d "${TMPDIR:-/tmp}/korvel-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
programs=(korvel korvel-headless korvel-deck korvel-console korvel-broadcast)
for program in "${programs[@]}"; do
  for file in bin/$program share/man/man1/$program.1 share/bash-completion/completions/$program; do
    [[ -f $prefix/$file ]] || fail "$file not installed"
  done
done
for file in share/korvel/examples/01WELCOM.DEB share/korvel/examples/01WELCOM.DET \
  bin/korvel-console share/man/man1/korvel-console.1 share/korvel/audience/korvel-tmux.conf \
  share/korvel/audience/web/index.html; do
  [[ -f $prefix/$file ]] || fail "$file not installed"
done
# Every slide file of the demo deck, and nothing of its generator.
[[ $(ls "$prefix/share/korvel/examples" | wc -l) == $(ls "$source_dir"/examples/*.DE[BT] | wc -l) ]] ||
  fail "not every file of the demo deck is installed, or more than they"

for program in "$prefix"/bin/*; do
  [[ $kind == sanitized ]] && break
  if grep -qF "$source_dir" "$program" || grep -qF "$build" "$program"; then
    fail "$(basename "$program") holds a path of the build machine"
  fi
done

for page in "$prefix"/share/man/man1/*.1; do
  command -v man >/dev/null || break
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$(basename "$page"): $warnings"
  if command -v mandoc >/dev/null; then
    lint=$(mandoc -T lint -W warning "$page" 2>&1)
    [[ -z $lint ]] || fail "$lint"
  fi
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "EXIT STATUS" ||
    fail "$(basename "$page") has no EXIT STATUS section"
done

out=$("$prefix/bin/korvel-headless" --seed 1 --limit 20000 "$prefix"/share/korvel/examples/*.DEB)
status=$?
[[ $status == 0 ]] || fail "the installed korvel-headless ended with $status"
grep -q "Thank you for using the program" <<<"$out" || fail "no banner from the installed show"
"$prefix/bin/korvel" --version | grep -q "^License MIT" || fail "--version gives no licence line"

deck=$("$prefix/bin/korvel-deck" check "$prefix"/share/korvel/examples/*.DEB 2>&1)
[[ $? == 0 ]] || fail "the installed korvel-deck finds errors in the demo deck: $deck"
"$prefix/bin/korvel-console" --help | grep -q "^Usage: korvel-console" || fail "korvel-console --help"
for program in "${programs[@]}"; do
  "$prefix/bin/$program" --version | grep -q "^License MIT" || fail "$program --version gives no licence line"
done

# An unknown option is a usage error in every command of every program, never
# taken for a pattern, a socket or a file, whatever else stands beside it.
for command in korvel korvel-headless korvel-console korvel-broadcast "korvel-deck check" "korvel-deck import" \
  "korvel-deck export" "korvel-deck text"; do
  read -r program subcommand <<<"$command"
  for args in "--no-such-option" "--no-such-option word" "word --no-such-option"; do
    # shellcheck disable=SC2086
    err=$(cd "$prefix" && "$prefix/bin/$program" $subcommand $args 2>&1 >/dev/null </dev/null)
    status=$?
    [[ $status == 2 ]] || fail "$command $args: exit status $status, not 2"
    grep -q "option '--no-such-option'" <<<"$err" || fail "$command $args does not name the option: $err"
  done
done

bash -n "$prefix/share/bash-completion/completions/korvel" || fail "the completion does not parse"
echo "ok: installed into $prefix"
