# Every PNG the export writes reads back, through the font, as the cells of
# the snapshot taken at the same moment: 8 and 9 dots, first pages and all.
source "$(dirname "$0")/lib.sh"

for pages in first all; do
  for width in 8 9; do
    out=$RUN_DIR/$pages-$width
    mkdir -p "$out"
    export_run --export png --pages "$pages" --font-width "$width" --output "$out/png" \
      --snapshots "$out/cells" --format cells
    count=0
    for image in "$out"/png/*.png; do
      name=$(basename "$image" .png)
      check png-cells "$image" "$out/cells/$name.cells" "$width"
      count=$((count + 1))
    done
    [ "$count" -eq "$(ls "$out"/cells/*.cells | wc -l)" ] || fail "$count images for $(ls "$out"/cells/*.cells | wc -l) snapshots"
    pass "$count images of $pages pages at $width dots read back as their cells"
  done
done

# The names keep the slides' order and names.
names=$(ls "$RUN_DIR"/first-8/png | tr '\n' ' ')
[ "$names" = "01-01WELCOM.png 02-02TOUR.png 03-03SHORT.png 04-04COLOUR.png 05-05BRIGHT.png 06-06BLINK.png 07-07FORMAT.png 08-08THEEND.png 09-09ARTIST.png " ] ||
  fail "image names: $names"
[ "$(ls "$RUN_DIR"/all-8/png | grep -c -- '-02TOUR-[0-9][0-9].png')" -gt 1 ] || fail "no pages of 02TOUR"

# The check sees a wrong cell: one changed attribute no longer reads back.
cells=$RUN_DIR/first-8/cells/02-02TOUR.cells
printf '\x4e' | dd of="$cells" bs=1 seek=1 conv=notrunc status=none
! "$CHECK" png-cells "$RUN_DIR/first-8/png/02-02TOUR.png" "$cells" 8 >/dev/null 2>&1 ||
  fail "a changed cell still reads back"
pass "names in slide order; a changed cell is seen"

# The README's picture is what the export makes of the first slide.
check same-image "$SOURCE/docs/slide.png" "$RUN_DIR/first-8/png/01-01WELCOM.png"
pass "docs/slide.png is the first slide's export"
