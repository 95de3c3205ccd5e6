# Helpers for driving the real korvel binary inside a private tmux server.
#
# A test script sources this file with the korvel binary as its first
# argument, builds its own slides under $E2E_DIR, starts korvel in a pane
# with start_korvel and reads the pane back. Every wait polls the pane
# every 20 ms up to a timeout, so a slow machine costs time, not a failure.
#
# korvel runs under a small wrapper (see start_pane) that prints a marker
# before it, records korvel's pid, and after it ends records `stty -a` and
# prints "EXIT=<status>", then idles so the pane can be inspected.

set -u
export LC_ALL=C.UTF-8

# 77: ctest reports the test skipped, never passed.
command -v tmux >/dev/null || {
  echo "skipped: tmux is not installed (apt-get install tmux)"
  exit 77
}

KORVEL=${1:?usage: test.sh PATH-TO-KORVEL}
KORVEL=$(cd "$(dirname "$KORVEL")" && pwd)/$(basename "$KORVEL")
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/korvel-e2e.XXXXXX")
E2E_SOCKET=korvel-e2e-$$
E2E_PANES=0
E2E_TARGET=e2e:0.0
E2E_MARKER="korvel-e2e: the shell was here before the show"
E2E_POLL=0.02
# Extra environment for korvel (NAME=VALUE words), set by a test before start_korvel.
KORVEL_ENV=()
# 1: the wrapper runs korvel as a job of its own (set -m), in the foreground
# process group as under an interactive shell. Without it korvel's process
# group is orphaned, and the kernel drops the stop a typed Ctrl-Z would cause.
E2E_JOB_CONTROL=0

e2e_cleanup() {
  local n
  for ((n = 1; n <= E2E_PANES; n++)); do
    tmux -L "korvel-e2e-$$-$n" kill-server >/dev/null 2>&1
  done
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

tmx() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

# ---------------------------------------------------------------- reporting

dump_state() {
  echo "---- pane text ----"
  tmx capture-pane -p -t "$E2E_TARGET" 2>&1
  echo "---- pane flags: $(pane_flags 2>&1)"
  if [[ -f $E2E_DIR/stty.txt ]]; then
    echo "---- stty -a after korvel ----"
    cat "$E2E_DIR/stty.txt"
  fi
}

fail() {
  echo "FAIL: $*" >&2
  dump_state >&2
  exit 1
}

pass() { echo "ok: $*"; }

# ---------------------------------------------------------------- fixtures

# make_deb FILE RUN...: a background file; each RUN is COUNT:CHAR:ATTR
# (ATTR in hex), the runs together covering the 2000 cells.
make_deb() {
  local file=$1 run count char attr total=0
  shift
  # A BSAVE-style header: marker, segment B800, offset 0, length 4000.
  printf '\xfd\x00\xb8\x00\x00\xa0\x0f' >"$file"
  for run in "$@"; do
    IFS=: read -r count char attr <<<"$run"
    printf "${char}\\x${attr}%.0s" $(seq "$count") >>"$file"
    total=$((total + count))
  done
  [[ $total -eq 2000 ]] || fail "make_deb $file: $total cells, not 2000"
}

# make_checkered_deb FILE CHAR ATTR1 ATTR2: CHAR on every cell, each in
# another attribute than its neighbour: the longest frames a screen can take.
make_checkered_deb() {
  local runs=() i
  for ((i = 0; i < 1000; i++)); do runs+=("1:$2:$3" "1:$2:$4"); done
  make_deb "$1" "${runs[@]}"
}

# behind_stall_pty STALL-PTY: for the tests that run korvel behind the pty
# that stops reading: KORVEL becomes that pty, and REAL_KORVEL the show it
# starts (the first of start_korvel's arguments).
behind_stall_pty() {
  STALL=${1:?usage: ${0##*/} KORVEL STALL-PTY}
  REAL_KORVEL=$KORVEL
  KORVEL=$STALL
}

# make_det FILE HEADER LINE...: a text file, lines ended by CR LF.
make_det() {
  local file=$1
  shift
  printf '%s\r\n' "$@" >"$file"
}

# numbered_lines PREFIX COUNT: "PREFIX 01", "PREFIX 02", ...
numbered_lines() {
  local i
  for ((i = 1; i <= $2; i++)); do printf '%s %02d\n' "$1" "$i"; done
}

# make_slide NAME LETTER ATTR HEADER COUNT: a background of LETTER in ATTR
# on every cell, and a text of COUNT numbered lines "Line NN of NAME".
make_slide() {
  local name=$1 letter=$2 attr=$3 header=$4 count=$5 lines
  mkdir -p "$E2E_DIR/deck"
  make_deb "$E2E_DIR/deck/$name.DEB" "2000:$letter:$attr"
  mapfile -t lines < <(numbered_lines Line "$count" | sed "s/\$/ of $name/")
  make_det "$E2E_DIR/deck/$name.DET" "$header" "${lines[@]}"
}

# full_row LETTER: what a background row of that letter reads as.
full_row() { printf "$1%.0s" $(seq 80); }

# ---------------------------------------------------------------- the pane

# start_pane CMD: a fresh tmux server whose only pane runs CMD, at
# ${E2E_SIZE:-80x25}.
start_pane() {
  local size=${E2E_SIZE:-80x25}
  # A server of its own for every pane: a server just told to go may still
  # hold its socket for a moment.
  tmx kill-server >/dev/null 2>&1
  E2E_PANES=$((E2E_PANES + 1))
  E2E_SOCKET=korvel-e2e-$$-$E2E_PANES
  tmx new-session -d -s e2e -x "${size%x*}" -y "${size#*x}" "$1" ||
    fail "tmux did not start"
  tmx set-option -t e2e status off >/dev/null
  tmx resize-window -t e2e -x "${size%x*}" -y "${size#*x}" >/dev/null 2>&1
}

# start_korvel ARG...: korvel with these arguments in a fresh pane, run from
# $E2E_DIR, with TERM=xterm-256color unless KORVEL_ENV says otherwise. With
# E2E_PIPE=FILE every byte the pane is sent, from korvel's first, is
# appended to FILE.
start_korvel() {
  local wrapper=$E2E_DIR/run.sh
  rm -f "$E2E_DIR/pid" "$E2E_DIR/stty.txt" "$E2E_DIR/piped"
  {
    echo '#!/bin/bash'
    # A trap (not an ignore) keeps the wrapper alive through Ctrl-C while
    # korvel gets the default disposition and handles the signal itself.
    echo 'trap : INT'
    [[ $E2E_JOB_CONTROL == 1 ]] && echo 'set -m'
    printf 'cd %q || exit 99\n' "$E2E_DIR"
    printf 'printf "%%s\\n" %q\n' "$E2E_MARKER"
    [[ -n ${E2E_PIPE:-} ]] && echo 'until [[ -e piped ]]; do sleep 0.01; done'
    printf "bash -c 'echo \$\$ >pid; exec env \"\$@\"' korvel-launch TERM=xterm-256color "
    printf '%q ' "${KORVEL_ENV[@]}" "$KORVEL" "$@"
    echo
    echo 'rc=$?'
    echo 'stty -a >stty.txt 2>&1'
    echo 'echo "EXIT=$rc"'
    echo 'exec sleep 600'
  } >"$wrapper"
  start_pane "bash --norc --noprofile $wrapper"
  if [[ -n ${E2E_PIPE:-} ]]; then
    tmx pipe-pane -o -t "$E2E_TARGET" "cat >>$E2E_PIPE"
    touch "$E2E_DIR/piped"
  fi
  wait_until 5 "korvel to start" test -s "$E2E_DIR/pid"
}

korvel_pid() { cat "$E2E_DIR/pid"; }

send() { tmx send-keys -t "$E2E_TARGET" "$@"; }
send_text() { tmx send-keys -t "$E2E_TARGET" -l "$1"; }

pane_colours() { tmx capture-pane -p -e -t "$E2E_TARGET"; }
pane_text() { tmx capture-pane -p -t "$E2E_TARGET"; }
# pane_line N: row N of the pane, from 1, trailing blanks trimmed.
pane_line() { pane_text | sed -n "${1}p"; }

pane_flags() {
  tmx display -p -t "$E2E_TARGET" \
    'alternate_on=#{alternate_on} cursor_flag=#{cursor_flag} mouse_any_flag=#{mouse_any_flag} mouse_all_flag=#{mouse_all_flag} mouse_button_flag=#{mouse_button_flag} mouse_standard_flag=#{mouse_standard_flag} mouse_sgr_flag=#{mouse_sgr_flag} mouse_utf8_flag=#{mouse_utf8_flag}'
}

# pane_flag NAME: one of the flags above.
pane_flag() { tmx display -p -t "$E2E_TARGET" "#{$1}"; }

# ---------------------------------------------------------------- waiting

# wait_until TIMEOUT WHAT CMD...: poll CMD until it succeeds.
wait_until() {
  local timeout=$1 what=$2 deadline
  shift 2
  deadline=$(($(date +%s%N) + ${timeout%.*} * 1000000000))
  until "$@"; do
    (($(date +%s%N) < deadline)) || fail "timed out after ${timeout}s waiting for $what"
    sleep "$E2E_POLL"
  done
}

# holds_for SECONDS WHAT CMD...: CMD keeps succeeding for that long. Only for
# showing that something does not happen; keep SECONDS short.
holds_for() {
  local seconds=$1 what=$2 deadline
  shift 2
  deadline=$(($(date +%s%N) + $(awk "BEGIN{printf \"%d\", $seconds * 1e9}")))
  while (($(date +%s%N) < deadline)); do
    "$@" || fail "$what stopped holding"
    sleep "$E2E_POLL"
  done
}

text_shown() { pane_text | grep -qF -- "$1"; }
text_absent() { ! text_shown "$1"; }
line_is() { [[ $(pane_line "$1") == "$2" ]]; }
screen_is() { [[ $(pane_text) == "$1" ]]; }
korvel_alive() { kill -0 "$(korvel_pid)" 2>/dev/null; }
exited() { text_shown "EXIT="; }

# wait_for TEXT [TIMEOUT]: TEXT shows somewhere in the pane.
wait_for() { wait_until "${2:-5}" "\"$1\"" text_shown "$1"; }
wait_gone() { wait_until "${2:-5}" "\"$1\" to go" text_absent "$1"; }
wait_line() { wait_until "${3:-5}" "row $1 to read \"$2\"" line_is "$1" "$2"; }
wait_screen() { wait_until "${2:-5}" "the screen to come back" screen_is "$1"; }

# wait_exit [TIMEOUT]: waits for korvel to end and prints its exit status.
wait_exit() {
  wait_until "${1:-5}" "korvel to end" exited
  pane_text | grep -o 'EXIT=[0-9]*' | tail -n 1 | cut -d= -f2
}

# expect_exit STATUS [TIMEOUT]
expect_exit() {
  local status
  status=$(wait_exit "${2:-5}") || exit 1
  [[ $status == "$1" ]] || fail "exit status $status, expected $1"
}

# ---------------------------------------------------------------- checks

# assert_show_modes: while the show runs the pane is on the alternate
# screen with the cursor hidden (and, unless --no-mouse, mouse reporting on).
assert_show_modes() {
  [[ $(pane_flag alternate_on) == 1 ]] || fail "the show is not on the alternate screen"
  [[ $(pane_flag cursor_flag) == 0 ]] || fail "the cursor is visible during the show"
  if [[ ${1:-mouse} == mouse ]]; then
    [[ $(pane_flag mouse_sgr_flag) == 1 ]] || fail "no SGR mouse reporting during the show"
  fi
}

# assert_sane_terminal: after korvel ended, the terminal is as a shell
# wants it: cooked line discipline with echo, cursor shown, main screen
# back with what was on it, no mouse reporting left on.
assert_sane_terminal() {
  local stty word flag
  wait_until 5 "the stty record" test -s "$E2E_DIR/stty.txt"
  stty=$(tr -s ' \n' '\n\n' <"$E2E_DIR/stty.txt")
  for word in icanon echo isig icrnl opost; do
    grep -qx -- "$word" <<<"$stty" || fail "terminal left without $word"
  done
  for flag in alternate_on mouse_any_flag mouse_all_flag mouse_button_flag \
    mouse_standard_flag mouse_sgr_flag mouse_utf8_flag; do
    [[ $(pane_flag $flag) == 0 ]] || fail "$flag left on"
  done
  [[ $(pane_flag cursor_flag) == 1 ]] || fail "cursor left hidden"
  text_shown "$E2E_MARKER" || fail "the main screen's earlier text is gone"
}

# ---------------------------------------------------------------- colours
#
# Colours are read back as PC colour numbers (0-15), whatever form the
# terminal was sent them in, or "def" for the terminal's default.

VGA_RGB=(0,0,0 0,0,170 0,170,0 0,170,170 170,0,0 170,0,170 170,85,0 170,170,170
  85,85,85 85,85,255 85,255,85 85,255,255 255,85,85 255,85,255 255,255,85 255,255,255)
ANSI_TO_PC=(0 4 2 6 1 5 3 7)

pc_from_rgb() {
  local i
  for i in "${!VGA_RGB[@]}"; do
    [[ ${VGA_RGB[$i]} == "$1" ]] && { echo "$i"; return; }
  done
  echo "rgb($1)"
}

pc_from_256() {
  if (($1 < 8)); then echo "${ANSI_TO_PC[$1]}"
  elif (($1 < 16)); then echo $((ANSI_TO_PC[$1 - 8] + 8))
  else echo "p256($1)"; fi
}

# apply_sgr PARAMS: updates $sgr_fg and $sgr_bg from one SGR parameter list.
apply_sgr() {
  local -a p
  local i=0 n
  IFS=';' read -ra p <<<"$1"
  ((${#p[@]})) || p=(0)
  while ((i < ${#p[@]})); do
    n=${p[$i]:-0}
    case $n in
      0) sgr_fg=def sgr_bg=def ;;
      3[0-7]) sgr_fg=${ANSI_TO_PC[$((n - 30))]} ;;
      9[0-7]) sgr_fg=$((ANSI_TO_PC[n - 90] + 8)) ;;
      4[0-7]) sgr_bg=${ANSI_TO_PC[$((n - 40))]} ;;
      10[0-7]) sgr_bg=$((ANSI_TO_PC[n - 100] + 8)) ;;
      39) sgr_fg=def ;;
      49) sgr_bg=def ;;
      38 | 48)
        local c
        if [[ ${p[$((i + 1))]:-} == 2 ]]; then
          c=$(pc_from_rgb "${p[$((i + 2))]},${p[$((i + 3))]},${p[$((i + 4))]}")
          i=$((i + 4))
        else
          c=$(pc_from_256 "${p[$((i + 2))]}")
          i=$((i + 2))
        fi
        if ((n == 38)); then sgr_fg=$c; else sgr_bg=$c; fi
        ;;
    esac
    i=$((i + 1))
  done
}

# colours_in_capture CAPTURE ROW COL: "FG BG" of one cell of a pane_colours
# capture. The capture carries colours over from line to line and drops
# trailing blanks, so the state is followed from its first line; a cell past
# the end of its line's text reports the colours in force there.
colours_in_capture() {
  local row=$2 want=$3 col=0 rest code
  local re_text=$'^([^\e]+)(.*)$' re_sgr=$'^\e\\[([0-9;]*)m(.*)$'
  sgr_fg=def sgr_bg=def
  if ((row > 1)); then
    while IFS= read -r code; do
      apply_sgr "$code"
    done < <(head -n $((row - 1)) <<<"$1" | grep -oE $'\e\\[[0-9;]*m' | tr -d $'\e[m')
  fi
  rest=$(sed -n "${row}p" <<<"$1")
  while [[ -n $rest ]]; do
    if [[ $rest =~ $re_sgr ]]; then
      apply_sgr "${BASH_REMATCH[1]}"
      rest=${BASH_REMATCH[2]}
    elif [[ $rest =~ $re_text ]]; then
      col=$((col + ${#BASH_REMATCH[1]}))
      ((col >= want)) && break
      rest=${BASH_REMATCH[2]}
    else
      rest=${rest:1}
    fi
  done
  echo "$sgr_fg $sgr_bg"
}

# cell_colours ROW COL: "FG BG" of one pane cell, e.g. "14 1" for yellow on
# blue.
cell_colours() { colours_in_capture "$(pane_colours)" "$1" "$2"; }

# text_colours TEXT: "FG BG" of the first character of the first place
# TEXT shows, read from one capture.
text_colours() {
  local capture plain row=0 line prefix
  capture=$(pane_colours)
  plain=$(sed $'s/\e\\[[0-9;]*m//g' <<<"$capture")
  while IFS= read -r line; do
    row=$((row + 1))
    [[ $line == *"$1"* ]] || continue
    prefix=${line%%"$1"*}
    colours_in_capture "$capture" $row $((${#prefix} + 1))
    return 0
  done <<<"$plain"
  fail "\"$1\" is not on the screen"
}

# pane_look: what the pane shows, cell by cell: each glyph with its colours,
# each blank with its background only (a blank's foreground cannot be seen,
# so a terminal may be sent any).
pane_look() {
  local line rest run i ch out
  local re_text=$'^([^\e]+)(.*)$' re_sgr=$'^\e\\[([0-9;]*)m(.*)$'
  sgr_fg=def sgr_bg=def
  while IFS= read -r line; do
    rest=$line out=
    while [[ -n $rest ]]; do
      if [[ $rest =~ $re_sgr ]]; then
        apply_sgr "${BASH_REMATCH[1]}"
        rest=${BASH_REMATCH[2]}
      elif [[ $rest =~ $re_text ]]; then
        run=${BASH_REMATCH[1]}
        rest=${BASH_REMATCH[2]}
        for ((i = 0; i < ${#run}; i++)); do
          ch=${run:i:1}
          if [[ $ch == " " ]]; then out+=" /$sgr_bg"; else out+="$ch/$sgr_fg/$sgr_bg"; fi
        done
      else
        rest=${rest:1}
      fi
    done
    echo "$out"
  done < <(pane_colours)
}

# expect_colours WHAT "FG BG" ACTUAL
expect_colours() {
  [[ $3 == "$2" ]] || fail "$1: colours $3, expected $2"
}

# ---------------------------------------------------------------- banner

BANNER_TITLE="KORVEL Auto Display Version 3.5"

# assert_banner "FG BG": the exit banner, a single-line box of 37 columns, is
# on the main screen in those colours.
assert_banner() {
  local top bottom text
  text=$(pane_text)
  top=" ┌$(printf '─%.0s' $(seq 35))┐"
  bottom=" └$(printf '─%.0s' $(seq 35))┘"
  grep -qxF -- "$top" <<<"$text" || fail "banner top line missing"
  grep -qxF -- " │  $BANNER_TITLE  │" <<<"$text" || fail "banner title line missing"
  grep -qxF -- " │  Thank you for using the program  │" <<<"$text" || fail "banner thanks line missing"
  grep -qxF -- "$bottom" <<<"$text" || fail "banner bottom line missing"
  [[ $(grep -cE '^ │.{35}│$' <<<"$text") -ge 4 ]] || fail "banner body is not 4 lines of 35"
  expect_colours "banner title" "$1" "$(text_colours "$BANNER_TITLE")"
  expect_colours "banner frame" "$1" "$(text_colours "┌───")"
}

# ---------------------------------------------------------------- a deck

# The window every standard slide uses: 5 rows of 60 columns from row 10,
# column 11, white on blue (31 = 0x1F), bit 7 blinking; 60 columns give an
# advance delay of 40 ticks (about 2.2 s), slow enough to act in between.
STD_HEADER="5,60,10,11,31,0,0"

# standard_deck: slides A, B, C with 50 lines each (10 pages), backgrounds
# of their own letter in yellow on blue, white on green, white on red.
standard_deck() {
  make_slide A A 1e "$STD_HEADER" 50
  make_slide B B 2f "$STD_HEADER" 50
  make_slide C C 4f "$STD_HEADER" 50
}

# window_row LETTER TEXT: a screen row of a standard slide's window.
window_row() {
  local pad
  pad=$(printf '%-60s' "$2")
  printf '%s%s%s' "$(printf "$1%.0s" $(seq 10))" "$pad" "$(printf "$1%.0s" $(seq 10))"
}

# footer_row LETTER N: the footer row of a standard slide showing page N.
footer_row() {
  local label="- $2 -" left right
  left=$(((60 - ${#label}) / 2))
  right=$((60 - ${#label} - left))
  printf '%s%*s%s%*s%s' "$(printf "$1%.0s" $(seq 10))" $left '' "$label" $right '' \
    "$(printf "$1%.0s" $(seq 10))"
}

# wait_slide LETTER [TIMEOUT]: that slide's background is on the screen
# with its window on the first page.
wait_slide() {
  wait_line 1 "$(full_row "$1")" "${2:-5}"
  wait_line 10 "$(window_row "$1" "Line 01 of $1")" "${2:-5}"
  wait_line 15 "$(footer_row "$1" 1)" "${2:-5}"
}

# bg_at ROW COL: the background colour alone (a blinking glyph may hide its
# foreground).
bg_at() { cell_colours "$1" "$2" | cut -d' ' -f2; }
bg_is() { [[ $(bg_at "$1" "$2") == "$3" ]]; }
colours_are() { [[ $(cell_colours "$1" "$2") == "$3" ]]; }
flag_is() { [[ $(pane_flag "$1") == "$2" ]]; }
