# korvel --record in a real terminal: the cast validates, and replayed through
# libvterm it shows what tmux showed at each marker (the pane taken once the
# marker is in the file) and, in every cell and colour, the headless
# snapshot of the same slide.
command -v tmux >/dev/null || { echo "skipped: no tmux"; exit 77; }
source "$(dirname "$0")/../../e2e/lib.sh"
CHECK=${KORVEL_EXPORT_CHECK:?}
SOURCE=${KORVEL_SOURCE:?}
CAST=$E2E_DIR/live.cast

marker_count() { grep -c '^\[[0-9.]*, *"m"' "$CAST" 2>/dev/null || true; }
has_markers() { [ "$(marker_count)" -ge "$1" ]; }
marker_name() { grep '^\[[0-9.]*, *"m"' "$CAST" | sed -n "${1}p" | sed 's/.*"m", *"\(.*\)"\]$/\1/'; }

# The pane may lag the file by a moment: it must come to a screen the cast
# shows at the marker or after it.
pane_in_cast() {
  pane_text >"$E2E_DIR/pane-$1.txt"
  "$CHECK" pane-in-cast "$CAST" "$1" "$E2E_DIR/pane-$1.txt" >"$E2E_DIR/why" 2>&1
}

"$KORVEL_HEADLESS" --seed 1 --export png --output "$E2E_DIR/png" --snapshots "$E2E_DIR/snap" \
  --format cells "$SOURCE"/examples/*.DEB || fail "the headless export failed"
slides=$(ls "$E2E_DIR"/snap/*.cells | wc -l)

start_korvel --seed 1 --colors 24bit --record "$CAST" "$SOURCE"/examples/*.DEB
for ((k = 1; k <= slides; k++)); do
  wait_until 10 "marker $k in the cast" has_markers "$k"
  name=$(marker_name "$k")
  [ -f "$E2E_DIR/snap/$name.cells" ] || fail "marker $k is $name, no slide of that name"
  pane_in_cast "$name" || wait_until 3 "the pane at $name: $(cat "$E2E_DIR/why")" pane_in_cast "$name"
  ((k < slides)) && send F6
done
send Escape
expect_exit 0
assert_sane_terminal

head -n 1 "$CAST" | grep -q '"width":80,"height":25' || fail "header: $(head -n 1 "$CAST")"
head -n 1 "$CAST" | grep -q '"KORVEL_COLORS":"24bit"' || fail "no colour mode in the header"
out=$("$CHECK" cast-replay "$CAST" "$E2E_DIR/snap" 2>&1) || fail "$out"
pass "$slides markers: tmux's panes and the headless snapshots are the replayed screens ($out)"
