# bash completion for korvel, korvel-headless, korvel-deck and korvel-console.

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
      options="--script --snapshots --format --limit --start --shell-time --seed --no-mouse --printer
        --export --output --pages --font-width --help --version"
      ;;
    *)
      options="--seed --no-mouse --colors --charset --printer --record --console --broadcast
        --broadcast-rate --force --help --version"
      ;;
  esac
  case $prev in
    --colors) COMPREPLY=($(compgen -W "auto 24bit 256 16" -- "$cur")); return ;;
    --charset) COMPREPLY=($(compgen -W "utf8 ascii" -- "$cur")); return ;;
    --export) COMPREPLY=($(compgen -W "png html cast" -- "$cur")); return ;;
    --pages) COMPREPLY=($(compgen -W "first all" -- "$cur")); return ;;
    --font-width) COMPREPLY=($(compgen -W "8 9" -- "$cur")); return ;;
    --format)
      # A comma-separated list: complete the word after the last comma.
      local done=${cur%"${cur##*,}"}
      COMPREPLY=($(compgen -P "$done" -W "cells txt png html" -- "${cur##*,}"))
      compopt -o nospace
      return
      ;;
    --script | --printer | --record | --output | --console) _filedir; return ;;
    --snapshots) _filedir -d; return ;;
    --broadcast) COMPREPLY=($(compgen -W "http://127.0.0.1:8080/pub/" -- "$cur")); compopt -o nospace; return ;;
    --seed | --limit | --start | --shell-time | --broadcast-rate) return ;;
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
    COMPREPLY=($(compgen -W "check import export text --help --version" -- "$cur"))
    return
  fi
  local options=""
  case ${words[1]} in
    import) options="-o --row --det --help" ;;
    text) options="--window --colour --bright --help" ;;
    *) options="--help" ;;
  esac
  case $prev in
    -o) _filedir '@(DEB|deb)'; return ;;
    --det) _filedir '@(DET|det)'; return ;;
    --row | --window | --colour) return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  case ${words[1]} in
    check) _korvel_backgrounds ;;
    *) _filedir ;;
  esac
}

_korvel_console() {
  local cur prev words cword
  _init_completion || return
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "--help --version" -- "$cur"))
    return
  fi
  # A socket: a path, or a name in $XDG_RUNTIME_DIR.
  _filedir
  if [[ -n ${XDG_RUNTIME_DIR-} && $cur != */* ]]; then
    local socket
    for socket in "$XDG_RUNTIME_DIR"/"$cur"*; do
      [[ -S $socket ]] && COMPREPLY+=("${socket##*/}")
    done
  fi
}

complete -F _korvel korvel korvel-headless
complete -F _korvel_deck korvel-deck
complete -F _korvel_console korvel-console
