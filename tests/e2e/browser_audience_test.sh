# Viewers in browsers: the show's live recording (korvel --record - into a
# file) carried by websocketd, one `tail` per viewer, to asciinema-player in
# audience/web/index.html, seen by Debian's chromium through puppeteer-core.
# A viewer who joins late sees the slide of now at once; after the
# presenter's F6 a screenshot of the page shows the next slide within a
# second. Skipped (77) when websocketd, chromium, node or the npm packages
# of tests/browser (npm ci --prefix tests/browser) are missing.
source "$(dirname "$0")/lib.sh"

skip() {
  echo "SKIP: $*"
  exit 77
}

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BROWSER_CHECKS=$ROOT/tests/browser
for tool in websocketd chromium node; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
for module in asciinema-player puppeteer-core; do
  [[ -d $BROWSER_CHECKS/node_modules/$module ]] ||
    skip "$module is not installed (npm ci --prefix tests/browser)"
done

standard_deck
# The page's folder as the README's recipe makes it: the page, and the
# player's package below it.
WEB=$E2E_DIR/web
mkdir -p "$WEB"
cp "$ROOT/audience/web/index.html" "$WEB/"
ln -s "$BROWSER_CHECKS/node_modules" "$WEB/node_modules"

CAST=$E2E_DIR/talk.cast
recorder=$E2E_DIR/record.sh
printf '#!/bin/bash\nexec %q --record - "$@" >%q\n' "$KORVEL" "$CAST" >"$recorder"
chmod +x "$recorder"
KORVEL=$recorder
start_korvel --seed 2 --colors 24bit 'deck/*.DEB'
started=$(date +%s%N)
wait_slide A

port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
for ((try = 0; try < 20; try++)); do
  PORT=$((20000 + RANDOM % 20000))
  port_taken "$PORT" || break
done
# A process group of its own, so that the server and every viewer's tail end
# with the test. One viewer at a time, as the README's --maxforks sets a
# limit, so that the limit is seen to hold.
setsid websocketd --address 127.0.0.1 --port "$PORT" --maxforks 1 --staticdir "$WEB" \
  --header-ws "Sec-WebSocket-Protocol: v2.asciicast" \
  tail -c +1 -F "$CAST" >"$E2E_DIR/websocketd.log" 2>&1 &
WSD=$!
trap 'kill -- -$WSD 2>/dev/null; e2e_cleanup' EXIT
wait_until 5 "websocketd to listen on $PORT" port_taken "$PORT"

# The viewer joins late: the show has run for five seconds, more than the
# viewer may take to show the first slide.
until (($(date +%s%N) - started > 5000000000)); do sleep 0.1; done
node "$BROWSER_CHECKS/follow_live_show.mjs" "http://127.0.0.1:$PORT/" "$E2E_DIR/after-f6.png" \
  tmux -L "$E2E_SOCKET" send-keys -t "$E2E_TARGET" F6 ||
  fail "the browser did not follow the show (websocketd: $(tail -n 5 "$E2E_DIR/websocketd.log"))"
wait_slide B
pass "a late viewer sees the slide of now, and the presenter's next slide within a second"

# --maxforks: while one viewer is connected, the next is refused.
upgrade() {
  curl -s -o /dev/null -w '%{http_code}' -m "$1" -H 'Connection: Upgrade' -H 'Upgrade: websocket' \
    -H 'Sec-WebSocket-Version: 13' -H 'Sec-WebSocket-Key: a29ydmVsIGF1ZGllbmNlIQ==' \
    -H 'Sec-WebSocket-Protocol: v2.asciicast' "http://127.0.0.1:$PORT/"
}
no_tail() { ! pgrep -g "$WSD" -x tail >/dev/null; }
if command -v curl >/dev/null; then
  # The browser's viewer has gone (its tail with it) before the first comes.
  wait_until 5 "the browser viewer's tail to end" no_tail
  upgrade 3 >/dev/null &
  first=$!
  wait_until 5 "the first viewer's tail" pgrep -g "$WSD" -x tail
  [[ $(upgrade 1) == 429 ]] || fail "a second viewer was let in past --maxforks 1"
  wait "$first"
  pass "past --maxforks the next viewer is refused"
fi

send Escape
expect_exit 0
assert_sane_terminal
grep -q '"m"' "$CAST" || fail "the recording has no slide markers"
pass "the show ends as usual with its recording carried away"
