# The bash completion offers every long option each program's --help lists,
# and every korvel-deck command.
#   completion_test.sh BUILD_DIR SOURCE_DIR
set -u
build=${1:?usage: completion_test.sh BUILD_DIR SOURCE_DIR}
source_dir=${2:?usage: completion_test.sh BUILD_DIR SOURCE_DIR}
loader=/usr/share/bash-completion/bash_completion
if [[ ! -r $loader ]]; then
  # 77: ctest reports the test skipped, never passed.
  echo "skipped: bash-completion is not installed (apt-get install bash-completion)"
  exit 77
fi
source "$loader"
# The completion asks the programs themselves for their options.
PATH="$build/programs:$build/console:$build/deck:$PATH"
source "$source_dir/completion/korvel.bash"
compopt() { :; }  # only meaningful inside a real completion
failed=0

# What the completion function offers for the words given, the last being
# the one to complete.
offered() {
  local function=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}"
}

check_options() {
  local function=$1 program=$2 binary=$3
  local listed
  # Quoted commands (`korvel --console SOCKET`) are not this program's.
  listed=$("$binary" --help | sed 's/`[^`]*`//g' | grep -o -- '--[a-z][a-z-]*' | sort -u)
  for option in $listed; do
    offered "$function" "$program" -- | grep -qxF -- "$option" ||
      { echo "FAIL: $program: $option is not completed"; failed=1; }
  done
}

check_options _korvel korvel "$build/programs/korvel"
check_options _korvel korvel-headless "$build/programs/korvel-headless"
check_options _korvel_console korvel-console "$build/console/korvel-console"
commands=$("$build/deck/korvel-deck" --help | sed -n 's/^  \([a-z]\+\) .*/\1/p')
for command in $commands; do
  offered _korvel_deck korvel-deck "" | grep -qxF "$command" ||
    { echo "FAIL: korvel-deck: the command $command is not completed"; failed=1; }
  # The options stand in brackets on the usage line: [-o NAME.DEB] [--bright]
  options=$("$build/deck/korvel-deck" "$command" --help | head -1 | grep -oE -- '\[-{1,2}[a-z-]+' | tr -d '[')
  for option in $options --help; do
    offered _korvel_deck korvel-deck "$command" - | grep -qxF -- "$option" ||
      { echo "FAIL: korvel-deck $command: $option is not completed"; failed=1; }
  done
done
# The values offered after an option: program, option, what is typed, what
# is offered (words split by spaces, in the usage's order).
while IFS='|' read -r program option typed expected; do
  values=$(offered _korvel "$program" "$option" "$typed" | paste -sd ' ' -)
  [[ $values == "$expected" ]] ||
    { echo "FAIL: $program $option $typed offers \"$values\", not \"$expected\""; failed=1; }
done <<'EOF'
korvel-headless|--export||png html cast
korvel-headless|--format|cells,p|cells,png
korvel-headless|--pages||first all
korvel-headless|--font-width||8 9
korvel-headless|--limit||
korvel|--colors|2|24bit 256
korvel|--charset||utf8 ascii
korvel|--seed||
EOF
((failed == 0)) && echo "ok: every option and command is completed"
exit $failed
