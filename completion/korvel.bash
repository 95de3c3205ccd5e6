# bash completion for korvel, korvel-headless and korvel-deck.

_korvel_backgrounds() {
  # Background files in any case, and folders to go on into.
  local IFS=$'\n'
  COMPREPLY+=($(compgen -d -- "$cur"))
  COMPREPLY+=($(compgen -f -X '!*.[Dd][Ee][Bb]' -- "$cur"))
}

_korvel() {
  local cur prev words cword
  _init_completion || return
  local options
  case $1 in
    *korvel-headless)
      options="--script --snapshots --limit --start --seed --no-mouse --printer --help --version"
      ;;
    *)
      options="--seed --no-mouse --colors --charset --printer --force --help --version"
      ;;
  esac
  case $prev in
    --colors) COMPREPLY=($(compgen -W "auto 24bit 256 16" -- "$cur")); return ;;
    --charset) COMPREPLY=($(compgen -W "utf8 ascii" -- "$cur")); return ;;
    --script | --printer) _filedir; return ;;
    --snapshots) _filedir -d; return ;;
    --seed | --limit | --start) return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  _korvel_backgrounds
}

_korvel_deck() {
  local cur prev words cword
  _init_completion || return
  if ((cword == 1)); then
    COMPREPLY=($(compgen -W "check import export text --help" -- "$cur"))
    return
  fi
  case ${words[1]} in
    check) _korvel_backgrounds ;;
    *) _filedir ;;
  esac
}

complete -F _korvel korvel korvel-headless
complete -F _korvel_deck korvel-deck
