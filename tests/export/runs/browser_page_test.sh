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

# The page opened at #3 shows the third slide as it loads, and follows each
# change of its address's #N (a link, Back, Forward) without a key pressed.
mkdir -p "$RUN_DIR/hash"
node "$BROWSER_DIR/hash_slides.mjs" "$RUN_DIR/page.html" "$RUN_DIR/hash" 3 5 ||
  fail "the screenshots at #3 and #5 were not taken"
check same-image "$RUN_DIR/hash/load.png" "${images[2]}"
check same-image "$RUN_DIR/hash/link.png" "${images[4]}"
check same-image "$RUN_DIR/hash/back.png" "${images[2]}"
check same-image "$RUN_DIR/hash/forward.png" "${images[4]}"
# chromium's own screenshot, taken as the page loads, as a user takes one.
"${KORVEL_CHROMIUM:-/usr/bin/chromium}" --headless --no-sandbox --disable-gpu --hide-scrollbars \
  --window-size=640,400 --screenshot="$RUN_DIR/hash/cli.png" "file://$RUN_DIR/page.html#3" \
  >/dev/null 2>&1 || fail "chromium --screenshot failed"
check same-image "$RUN_DIR/hash/cli.png" "${images[2]}"
pass "page.html#3 loads at the third slide; #5, Back and Forward are followed"
