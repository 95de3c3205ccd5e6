# bash completion for korvel, korvel-headless, korvel-deck, korvel-console and korvel-broadcast.

_korvel_backgrounds() {
  # Background files in any case, and folders to go on into.
  local IFS=$'\n'
  COMPREPLY+=($(compgen -d -- "$cur"))
  COMPREPLY+=($(compgen -f -X '!*.[Dd][Ee][Bb]' -- "$cur"))
  # A markdown deck plays as well.
  COMPREPLY+=($(compgen -f -X '!*.@([Mm][Dd]|[Mm][Aa][Rr][Kk][Dd][Oo][Ww][Nn])' -- "$cur"))
}

# The long options a program's --help lists, a line each: the option and
# what it takes ("--seed N", "--export png|html|cast", "--force"). The
# programs make their usage from their tables of options, so asking them
# keeps the completion in step with every option and value they take.
_korvel_help_options() {
  "$1" --help 2>/dev/null |
    sed -n 's/^  \(-[A-Za-z], \)\{0,1\}\(--[a-z][a-z-]*\)\( \([^ ]*\)\)\{0,1\}.*/\2 \4/p'
}

# Completes the value of option $prev; false when $prev takes none.
_korvel_option_value() {
  local help=$1 name value
  while read -r name value; do
    [[ $name == "$prev" && -n $value ]] || continue
    case $value in
      *'[,...]')
        # A comma-separated list: complete the word after the last comma.
        local done=${cur%"${cur##*,}"} choices=${value%'[,...]'}
        COMPREPLY=($(compgen -P "$done" -W "${choices//|/ }" -- "${cur##*,}"))
        compopt -o nospace
        ;;
      *'|'*) COMPREPLY=($(compgen -W "${value//|/ }" -- "$cur")) ;;
      DIR) _filedir -d ;;
      FILE | DEST | PATH | SOCKET) _filedir ;;
    esac
    return 0
  done <<<"$help"
  return 1
}

# Completes an option of program $1 or the value it takes, as its --help
# lists them; false when the word is neither.
_korvel_option_or_value() {
  local help
  help=$(_korvel_help_options "$1")
  _korvel_option_value "$help" && return 0
  [[ $cur == -* ]] || return 1
  COMPREPLY=($(compgen -W "$(cut -d ' ' -f 1 <<<"$help")" -- "$cur"))
  return 0
}

_korvel() {
  local cur prev words cword
  _init_completion || return
  _korvel_option_or_value "$1" && return
  _korvel_backgrounds
}

_korvel_deck() {
  local cur prev words cword
  _init_completion || return
  if ((cword == 1)); then
    COMPREPLY=($(compgen -W "check import export text markdown --help --version" -- "$cur"))
    return
  fi
  local options=""
  case ${words[1]} in
    import) options="-o --row --split --format --fit --ice --det --help" ;;
    text) options="--window --colour --bright --help" ;;
    markdown) options="-o --theme --themes --line-numbers --links-in-notes --cache --followed --help" ;;
    *) options="--help" ;;
  esac
  case $prev in
    -o)
      if [[ ${words[1]} == markdown ]]; then _filedir -d; else _filedir '@(DEB|deb)'; fi
      return
      ;;
    --theme) COMPREPLY=($(compgen -W "blue night paper green sunset" -- "$cur")); return ;;
    --det) _filedir '@(DET|det)'; return ;;
    --fit) COMPREPLY=($(compgen -W "cover contain stretch" -- "$cur")); return ;;
    --format) COMPREPLY=($(compgen -W "ans bin xb adf idf pcb txt" -- "$cur")); return ;;
    --row | --window | --colour) return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  case ${words[1]} in
    check) _korvel_backgrounds ;;
    markdown) _filedir '@(md|MD|markdown|MARKDOWN)' ;;
    *) _filedir ;;
  esac
}

_korvel_console() {
  local cur prev words cword
  _init_completion || return
  _korvel_option_or_value "$1" && return
  # A socket: a path, or a name in $XDG_RUNTIME_DIR.
  _filedir
  if [[ -n ${XDG_RUNTIME_DIR-} && $cur != */* ]]; then
    local socket
    for socket in "$XDG_RUNTIME_DIR"/"$cur"*; do
      [[ -S $socket ]] && COMPREPLY+=("${socket##*/}")
    done
  fi
}

# korvel-broadcast is started by korvel; its options, then the address.
_korvel_broadcast() {
  local cur prev words cword
  _init_completion || return
  local help
  help=$(_korvel_help_options "$1")
  _korvel_option_value "$help" && return
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(cut -d ' ' -f 1 <<<"$help")" -- "$cur"))
  fi
}

complete -F _korvel korvel korvel-headless
complete -F _korvel_deck korvel-deck
complete -F _korvel_console korvel-console
complete -F _korvel_broadcast korvel-broadcast
