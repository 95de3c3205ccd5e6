# Two nginx nodes sharing one Redis serve one talk: what the show posts to
# node A reaches a viewer of node B, whole; a viewer who joins node B late is
# sent the newest keyframe and what followed it, never what came before.
source "$(dirname "$0")/lib.sh"

"$HEADLESS" --seed 1 --export png --output "$RUN_DIR/png" --snapshots "$RUN_DIR/cells" \
  --format cells "${DECK[@]}" >/dev/null || fail "the export failed"
names=()
for image in "$RUN_DIR"/png/*.png; do names+=("$(basename "$image" .png)"); done
"$STREAM_TOOL" messages "$RUN_DIR/cells" "${names[@]:0:3}" >"$RUN_DIR/first" || fail "no messages"
"$STREAM_TOOL" messages "$RUN_DIR/cells" "${names[@]:3:3}" >"$RUN_DIR/second" || fail "no messages"

redis_start "$RUN_DIR/redis"
start_node a "$REDIS_PORT"
A=$SERVER_PORT
start_node b "$REDIS_PORT"
B=$SERVER_PORT
channel=nodes-$$

# Both nodes reach Redis once their workers have connected: until then a
# probe posted to A does not reach B.
probe_crosses() {
  publish "http://127.0.0.1:$A/pub/probe-$$" "E1 00000000 $1" >/dev/null
  subscribe "http://127.0.0.1:$B/sub/probe-$$" 0.3 | grep -q "^data: E1 00000000 $1$"
}
for try in $(seq 50); do
  probe_crosses "$try" && break
  [ "$try" = 50 ] && fail "node B never saw what was posted to node A: $(tail -n 3 "$RUN_DIR/b/error.log")"
  sleep 0.1
done

# A viewer on B from the start; the first three screens go to A.
subscribe "http://127.0.0.1:$B/sub/$channel" 4 >"$RUN_DIR/viewer" &
viewer=$!
sleep 1
while read -r message; do
  status=$(publish "http://127.0.0.1:$A/pub/$channel" "$message")
  [[ $status == 20[12] ]] || fail "node A answered $status: $(tail -n 3 "$RUN_DIR/a/error.log")"
done <"$RUN_DIR/first"
wait "$viewer"
[ "$(grep -c '^data: [KD]1 ' "$RUN_DIR/viewer")" = 3 ] ||
  fail "node B's viewer got $(grep -c '^data: ' "$RUN_DIR/viewer") messages of 3"
"$STREAM_TOOL" screen "$RUN_DIR/seen.cells" <"$RUN_DIR/viewer" >/dev/null || fail "node B's viewer: a broken stream"
cmp -s "$RUN_DIR/seen.cells" "$RUN_DIR/cells/${names[2]}.cells" || fail "node B's viewer does not show ${names[2]}"
pass "a viewer of node B sees what was posted to node A"

# A second stream (a keyframe and two deltas) to A; a viewer joining B
# afterwards is sent exactly those three.
while read -r message; do
  publish "http://127.0.0.1:$A/pub/$channel" "$message" >/dev/null
done <"$RUN_DIR/second"
subscribe "http://127.0.0.1:$B/sub/$channel" 2 >"$RUN_DIR/late"
[ "$(grep -c '^data: ' "$RUN_DIR/late")" = 3 ] && [ "$(grep -m1 '^data: ' "$RUN_DIR/late" | cut -c7-8)" = K1 ] ||
  fail "the late viewer got: $(grep '^data: ' "$RUN_DIR/late" | cut -c1-30)"
"$STREAM_TOOL" screen "$RUN_DIR/late.cells" <"$RUN_DIR/late" >/dev/null || fail "the late viewer: a broken stream"
cmp -s "$RUN_DIR/late.cells" "$RUN_DIR/cells/${names[5]}.cells" || fail "the late viewer does not show ${names[5]}"
pass "a late viewer of node B is sent the newest keyframe and what followed it"
