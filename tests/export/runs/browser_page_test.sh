# Chromium's screenshots of the HTML page, one per slide stepped to with the
# page's keys, equal the PNG export pixel for pixel.
source "$(dirname "$0")/lib.sh"
need_browser

export_run --export png --output "$RUN_DIR/png"
export_run --export html --output "$RUN_DIR/page.html"
mkdir -p "$RUN_DIR/shots"
images=("$RUN_DIR"/png/*.png)
node "$BROWSER_DIR/screenshot_slides.mjs" "$RUN_DIR/page.html" "$RUN_DIR/shots" "${#images[@]}" ||
  fail "the screenshots were not taken"
for i in "${!images[@]}"; do
  check same-image "$RUN_DIR/shots/$(printf %02d $((i + 1))).png" "${images[$i]}"
done
pass "${#images[@]} screenshots of the page equal the PNG images"
