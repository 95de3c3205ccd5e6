# The exported cast is a valid asciicast v2 and, replayed through libvterm,
# shows the headless snapshot's screen at every marker.
source "$(dirname "$0")/lib.sh"

for pages in first all; do
  out=$RUN_DIR/$pages
  mkdir -p "$out"
  export_run --export cast --pages "$pages" --output "$out/show.cast" --snapshots "$out/cells" --format cells
  check cast-replay "$out/show.cast" "$out/cells"
  markers=$(grep -c '^\[[0-9.]*, *"m"' "$out/show.cast")
  [ "$markers" -eq "$(ls "$out"/cells/*.cells | wc -l)" ] || fail "$markers markers for $(ls "$out"/cells/*.cells | wc -l) snapshots"
  pass "$markers markers of $pages pages replay to their snapshots"
done

# A cast whose last marker's screen is not its snapshot is seen.
cp "$RUN_DIR/first/cells/01-01WELCOM.cells" "$RUN_DIR/first/cells/09-09ARTIST.cells"
! "$CHECK" cast-replay "$RUN_DIR/first/show.cast" "$RUN_DIR/first/cells" >/dev/null 2>&1 ||
  fail "a marker replays to another slide's snapshot"
pass "a wrong snapshot is seen"
