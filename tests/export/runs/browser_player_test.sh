# The exported cast plays in asciinema-player inside chromium: at each marker
# the player's text is the slide's (block glyphs are drawn, not text, there)
# and its screenshot has every cell in the slide's colours.
source "$(dirname "$0")/lib.sh"
need_browser

export_run --export cast --output "$RUN_DIR/show.cast" --snapshots "$RUN_DIR/snap" --format cells,txt
mkdir -p "$RUN_DIR/player"
node "$BROWSER_DIR/cast_player.mjs" "$RUN_DIR/show.cast" "$RUN_DIR/player" || fail "the player did not play"
count=0
for cells in "$RUN_DIR"/snap/*.cells; do
  name=$(basename "$cells" .cells)
  [ -f "$RUN_DIR/player/$name.png" ] || fail "the player shows no marker $name"
  check player-shot "$RUN_DIR/player/$name.png" "$cells"
  want=$(sed -e 's/[▀▄█▌▐░▒▓]/ /g' -e 's/ *$//' "$RUN_DIR/snap/$name.txt")
  [ "$(cat "$RUN_DIR/player/$name.txt")" = "$want" ] ||
    fail "the player's text at $name: $(diff <(echo "$want") "$RUN_DIR/player/$name.txt" | head -5)"
  count=$((count + 1))
done
pass "$count markers in asciinema-player show their slides"
