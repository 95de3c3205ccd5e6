# Viewers on terminals: the show in a tmux server of its own, set up by
# audience/korvel-tmux.conf, with a presenter client and three read-only
# viewer clients of different sizes, each running in a terminal of its own
# (a pane of another tmux server). Every viewer shows the presenter's 80 x 25
# cells at its top left; a viewer's keys change nothing, the presenter's do.
source "$(dirname "$0")/lib.sh"

CONF=$(cd "$(dirname "$0")/../.." && pwd)/audience/korvel-tmux.conf
TALK=korvel-talk-$$
VIEWERS=(80x25 100x30 132x43)

audience_cleanup() {
  local size
  for size in presenter "${VIEWERS[@]}"; do
    tmux -L "korvel-seat-$$-$size" kill-server >/dev/null 2>&1
  done
  tmux -L "$TALK" kill-server >/dev/null 2>&1
  e2e_cleanup
}
trap audience_cleanup EXIT

standard_deck
# The recipe's own commands, run from the deck's folder.
(cd "$E2E_DIR" && env -u TMUX TERM=xterm-256color tmux -L "$TALK" -f "$CONF" \
  new-session -d -s talk -x 80 -y 25 "$KORVEL --colors 16 deck/*.DEB" \; \
  set -g window-size manual) || fail "the talk's server did not start"
# The helpers of lib.sh now look at the show's own pane.
E2E_SOCKET=$TALK
E2E_TARGET=talk:0.0
wait_slide A

# seat NAME SIZE CMD: a terminal of that size (a pane of its own tmux server)
# running a tmux client of the talk.
seat() {
  local server=korvel-seat-$$-$1
  tmux -L "$server" -f /dev/null new-session -d -s seat -x "${2%x*}" -y "${2#*x}" \
    "env -u TMUX tmux -L $TALK $3" || fail "seat $1 did not start"
  tmux -L "$server" set-option -t seat status off >/dev/null
  tmux -L "$server" resize-window -t seat -x "${2%x*}" -y "${2#*x}" >/dev/null 2>&1
}
seat_keys() { tmux -L "korvel-seat-$$-$1" send-keys -t seat:0.0 "${@:2}"; }

# The cells of the top-left 80 x 25 of a capture-pane -p -e, one row a line,
# each cell as glyph, foreground, background and bold: what a viewer sees,
# however the colours were spelt.
top_left_cells() {
  LC_ALL=C awk '
    function reset() { fg = "d"; bg = "d"; bold = 0 }
    function sgr(list,   n, p, i) {
      n = split(list, p, ";"); if (list == "") { reset(); return }
      for (i = 1; i <= n; i++) {
        if (p[i] == 0) reset(); else if (p[i] == 1) bold = 1; else if (p[i] == 22) bold = 0
        else if (p[i] >= 30 && p[i] <= 37) fg = p[i] - 30; else if (p[i] == 39) fg = "d"
        else if (p[i] >= 40 && p[i] <= 47) bg = p[i] - 40; else if (p[i] == 49) bg = "d"
        else if (p[i] >= 90 && p[i] <= 97) fg = p[i] - 82
        else if (p[i] >= 100 && p[i] <= 107) bg = p[i] - 92
        else if (p[i] == 38 || p[i] == 48) { if (p[i] == 38) fg = "x" p[i+2]; else bg = "x" p[i+2]; i += 2 }
      }
    }
    BEGIN { reset() }
    NR > 25 { exit }
    {
      line = $0; out = ""; col = 0
      while (length(line) > 0 && col < 80) {
        if (match(line, /^\033\[[0-9;]*m/)) { sgr(substr(line, 3, RLENGTH - 3)); line = substr(line, RLENGTH + 1); continue }
        ch = substr(line, 1, 1); line = substr(line, 2)
        out = out (ch == " " ? " " bg : ch fg bg bold) "|"; col++
      }
      for (; col < 80; col++) out = out " " bg "|"
      print out
    }'
}
talk_cells() { tmux -L "$TALK" capture-pane -p -e -t talk:0.0 | top_left_cells; }
seat_cells() { tmux -L "korvel-seat-$$-$1" capture-pane -p -e -t seat:0.0 | top_left_cells; }
seat_matches() { [[ $(seat_cells "$1") == "$(talk_cells)" ]]; }
talk_size() { tmux -L "$TALK" display -p -t talk:0.0 '#{window_width}x#{window_height}'; }

seat presenter 80x25 "attach -t talk"
for size in "${VIEWERS[@]}"; do seat "$size" "$size" "attach -r -t talk"; done
# Paused, so that the text stands still while the screens are compared.
seat_keys presenter F9
sleep 0.3
for size in presenter "${VIEWERS[@]}"; do
  wait_until 5 "the $size seat to show the talk's 80 x 25 cells" seat_matches "$size"
done
[[ $(talk_size) == 80x25 ]] || fail "the talk's window is $(talk_size)"
[[ $(tmux -L "$TALK" list-clients -F '#{client_readonly}' | sort | tr -d '\n') == 0111 ]] ||
  fail "clients: $(tmux -L "$TALK" list-clients -F '#{client_name} #{client_readonly}')"
pass "three read-only viewers at 80x25, 100x30, 132x43 show the presenter's 80 x 25 cells"

# The show's keys, and tmux's own command prompt, which a read-only client
# must not get to end the talk's server with.
for size in "${VIEWERS[@]}"; do seat_keys "$size" F6 PageDown Escape C-b : kill-server Enter; done
holds_for 1 "slide A, page 1, under the viewers' keys" \
  eval 'line_is 1 "$(full_row A)" && line_is 15 "$(footer_row A 1)"'
[[ $(talk_size) == 80x25 ]] || fail "a viewer changed the window to $(talk_size)"
tmux -L "$TALK" has-session -t talk 2>/dev/null || fail "a viewer ended the talk's server"
pass "a viewer's F6, PgDn, Esc and kill-server change nothing"

seat_keys presenter F6
wait_slide B
for size in "${VIEWERS[@]}"; do
  wait_until 5 "the $size viewer to follow to slide B" seat_matches "$size"
done
pass "the presenter's F6 advances, and every viewer follows"

seat_keys presenter Escape
wait_until 5 "the show to end" bash -c "! tmux -L $TALK has-session -t talk 2>/dev/null"
pass "the presenter's Esc ends the show and its server"
