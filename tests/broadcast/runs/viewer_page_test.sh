# The viewer page in Debian's chromium draws exactly what the PNG export
# draws: each slide of the demo deck, sent through nginx as the show sends
# it (a keyframe, then the changed cells), screenshot against the slide's
# PNG of the same moment, pixel for pixel; and a viewer who opens the page
# afterwards is shown the screen of now at once.
source "$(dirname "$0")/lib.sh"
BROWSER_DIR=$SOURCE/tests/browser
[ -x "${KORVEL_CHROMIUM:-/usr/bin/chromium}" ] || { echo "skipped: no chromium"; exit 77; }
command -v node >/dev/null || { echo "skipped: no node"; exit 77; }
[ -d "$BROWSER_DIR/node_modules/puppeteer-core" ] ||
  { echo "skipped: no npm packages: npm ci --prefix tests/browser"; exit 77; }

"$HEADLESS" --seed 1 --export png --output "$RUN_DIR/png" --snapshots "$RUN_DIR/cells" \
  --format cells "${DECK[@]}" >/dev/null || fail "the PNG export failed"
names=()
for image in "$RUN_DIR"/png/*.png; do names+=("$(basename "$image" .png)"); done
[ ${#names[@]} -eq 9 ] || fail "${#names[@]} slides exported"
for name in "${names[@]}"; do
  [ -s "$RUN_DIR/cells/$name.mode" ] || echo blink >"$RUN_DIR/cells/$name.mode"
done
"$STREAM_TOOL" messages "$RUN_DIR/cells" "${names[@]}" >"$RUN_DIR/messages" ||
  fail "no messages"

start_node one
mkdir -p "$RUN_DIR/shots"
channel=viewer-$$
node "$BROWSER_DIR/broadcast_viewer.mjs" shots "http://127.0.0.1:$SERVER_PORT/?$channel" \
  "http://127.0.0.1:$SERVER_PORT/pub/$channel" "$RUN_DIR/messages" "$RUN_DIR/shots" ||
  fail "the screenshots were not taken"
for i in "${!names[@]}"; do
  out=$("$CHECK" same-image "$RUN_DIR/shots/$(printf %02d $((i + 1))).png" \
    "$RUN_DIR/png/${names[$i]}.png" 2>&1) || fail "${names[$i]}: $out"
done
pass "${#names[@]} screenshots of the viewer page equal the PNG export, keyframe and deltas"

# A viewer who joins late, over WebSocket and over EventSource.
for transport in websocket eventsource; do
  query=$channel
  [ $transport = eventsource ] && query="$channel&eventsource"
  used=$(node "$BROWSER_DIR/broadcast_viewer.mjs" late "http://127.0.0.1:$SERVER_PORT/?$query" \
    "$RUN_DIR/late-$transport.png" $((${#names[@]} - 1))) || fail "the late viewer ($transport) saw nothing"
  [ "$used" = $transport ] || fail "the page subscribed over $used, not $transport"
  out=$("$CHECK" same-image "$RUN_DIR/late-$transport.png" "$RUN_DIR/png/${names[-1]}.png" 2>&1) ||
    fail "the late viewer ($transport): $out"
done
pass "a viewer who joins late is shown the screen of now, over WebSocket and over EventSource"

# A server on the way that lets no WebSocket through: the page falls back to
# EventSource by itself.
start_node plain
sed -i 's/^\( *\)nchan_subscriber websocket eventsource;/\1nchan_subscriber eventsource;/' "$RUN_DIR/plain/korvel.conf"
grep -q "^ *nchan_subscriber eventsource;" "$RUN_DIR/plain/korvel.conf" || fail "no subscriber line to change"
nginx -p "$RUN_DIR/plain" -c korvel.conf -s reload || fail "nginx did not reload"
sleep 0.5
while read -r message; do
  status=$(publish "http://127.0.0.1:$SERVER_PORT/pub/$channel" "$message")
  [[ $status == 20[12] ]] || fail "the publisher answered $status"
done <"$RUN_DIR/messages"
used=$(node "$BROWSER_DIR/broadcast_viewer.mjs" late "http://127.0.0.1:$SERVER_PORT/?$channel" \
  "$RUN_DIR/late-fallback.png" $((${#names[@]} - 1))) || fail "the viewer without WebSocket saw nothing"
[ "$used" = eventsource ] || fail "without WebSocket the page subscribed over $used"
out=$("$CHECK" same-image "$RUN_DIR/late-fallback.png" "$RUN_DIR/png/${names[-1]}.png" 2>&1) ||
  fail "the viewer without WebSocket: $out"
pass "where no WebSocket passes, the page falls back to EventSource by itself"
