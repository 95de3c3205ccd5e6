#!/usr/bin/env bash
# What a show costs while nothing (or little) changes on the screen: the CPU
# time korvel uses and the bytes it sends to its terminal over a window of
# SECONDS (10 unless given).
#
#   bench/idle_cpu.sh PATH-TO-KORVEL [SECONDS] [RUNS] [--record]
#
# With RUNS (1 unless given) each case runs that many times, the cases
# taking turns, and the medians follow the single runs. With --record each
# korvel also records the show (korvel --record DIR/NAME.cast), and the
# cast's growth over the window is reported. KORVEL_IDLE_OPTIONS adds options
# to every korvel (for example "--broadcast http://127.0.0.1:18080/pub/idle").
# The cpu figure is korvel's main thread (schedstat); utime+stime counts
# every thread of the process, a broadcast's publisher among them.
#
# korvel runs in a private tmux server at 80 x 25, under `script -f`, whose
# typescript receives every byte korvel writes to the terminal: its growth
# over the window is the traffic. The CPU time is read from /proc/PID before
# and after the window: schedstat (nanoseconds on a CPU) and stat (utime +
# stime in clock ticks, coarse); the voluntary context switches tell how
# often the program woke up.
#
# Cases:
#   standing   the last page of a long text, paused (F9) and slowed down so
#              that it stands for the whole window
#   blinking   a standing page with a blinking cell: it must wake for each
#              blink phase, about 4.4 times a second
#   scrolling  the text scrolls by itself, a line every 13 ticks
#   watching   the last page with --watch --hold: the deck's folder is
#              followed, and the held page stands; it must cost what standing
#              costs
#   console    (when KORVEL_CONSOLE names korvel-console) the standing case
#              with --console and a presenter console joined in a second
#              window: the show must cost what it costs without one
#   tpp        tpp (apt-get install tpp) showing a slide of text, waiting for
#              a key; skipped when /usr/bin/tpp is missing
set -eu
export LC_ALL=C.UTF-8

KORVEL=${1:?usage: idle_cpu.sh PATH-TO-KORVEL [SECONDS] [RUNS] [--record]}
KORVEL=$(cd "$(dirname "$KORVEL")" && pwd)/$(basename "$KORVEL")
WINDOW=${2:-10}
RUNS=${3:-1}
RECORD=${4:-}
TPP=${TPP:-/usr/bin/tpp}
DIR=$(mktemp -d "${TMPDIR:-/tmp}/korvel-idle.XXXXXX")
SOCKET=korvel-idle-$$
tmx() { tmux -L "$SOCKET" -f /dev/null "$@"; }
# `script` outlives the tmux server it ran in, and korvel with it: end each
# korvel this run started.
stop_korvels() {
  local pid_file
  for pid_file in "$DIR"/*.pid; do
    [ -f "$pid_file" ] && { kill "$(cat "$pid_file")" 2>/dev/null || true; }
  done
  return 0
}
cleanup() {
  stop_korvels
  tmx kill-server >/dev/null 2>&1 || true
  rm -rf "$DIR"
}
next_server() {
  stop_korvels
  tmx kill-server >/dev/null 2>&1 || true
  SOCKET=korvel-idle-$$-$1
}
trap cleanup EXIT

# A text of 300 lines in a window of 10 lines, 70 cells wide.
make_det() {
  local file=$1 n
  {
    printf '10,70,5,5,30,0,0\r\n'
    for n in $(seq 300); do printf 'Line %d of a text that is longer than its window.\r\n' "$n"; done
  } >"$file"
}

# A background of one colour, its top-left cell given (a blinking one has
# attribute bit 7).
make_deck() {
  local name=$1 first=$2
  mkdir -p "$DIR/$name"
  printf '\xfd\x00\xb8\x00\x00\xa0\x0f' >"$DIR/$name/SLIDE.DEB"
  printf "$first" >>"$DIR/$name/SLIDE.DEB"
  printf '\xb1\x1f%.0s' $(seq 1999) >>"$DIR/$name/SLIDE.DEB"
  make_det "$DIR/$name/SLIDE.DET"
}

keys() {
  local key
  for key in "$@"; do
    tmx send-keys -t idle:0.0 "$key"
    sleep 0.05
  done
}

# wait_pane PANE REGEX WHAT: up to 10 s for the pane to show a line matching
# REGEX; the run ends saying WHAT never happened.
wait_pane() {
  for _ in $(seq 200); do
    tmx capture-pane -p -t "$1" 2>/dev/null | grep -q "$2" && return 0
    sleep 0.05
  done
  echo "idle_cpu.sh: $3" >&2
  exit 1
}

# The transition is over once the text's first page stands in the pane.
wait_first_page() { wait_pane idle:0.0 'of a text that is longer' "the first page never showed"; }

# A console in a second window, on the socket of $SHOW_OPTIONS; it draws
# its clock every second, the show must not hear of it.
join_console() {
  tmx new-window -d -t idle:1 "$KORVEL_CONSOLE $DIR/console.sock"
  wait_pane idle:1.0 '^Slide 1 of 1' "the console never joined"
}

cpu_ns() { cut -d' ' -f1 "/proc/$1/schedstat"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
wakes() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }

measure() {
  local name=$1 pid ns0 ns1 t0 t1 w0 w1 b0 b1 c0=0 c1=0 cast_growth=""
  pid=$(cat "$DIR/$name.pid")
  [ -n "$RECORD" ] && c0=$(stat -c %s "$DIR/$name.cast")
  ns0=$(cpu_ns "$pid") t0=$(cpu_ticks "$pid") w0=$(wakes "$pid") b0=$(stat -c %s "$DIR/$name.ts")
  sleep "$WINDOW"
  ns1=$(cpu_ns "$pid") t1=$(cpu_ticks "$pid") w1=$(wakes "$pid") b1=$(stat -c %s "$DIR/$name.ts")
  [ -n "$RECORD" ] && c1=$(stat -c %s "$DIR/$name.cast") && cast_growth=", $((c1 - c0)) bytes recorded"
  awk -v n="$name" -v ns=$((ns1 - ns0)) -v t=$((t1 - t0)) -v w=$((w1 - w0)) -v b=$((b1 - b0)) \
    -v s="$WINDOW" -v hz="$(getconf CLK_TCK)" -v c="$cast_growth" 'BEGIN {
      printf "%-10s cpu %7.3f ms (%.4f%% of a core), utime+stime %d ticks of 1/%d s, %5.1f wakes/s, %d bytes sent%s\n",
        n, ns / 1e6, ns / 1e7 / s, t, hz, w / s, b, c }'
  awk -v ns=$((ns1 - ns0)) -v w=$((w1 - w0)) -v s="$WINDOW" \
    'BEGIN { printf "%.4f %.1f\n", ns / 1e7 / s, w / s }' >>"$DIR/$name.runs"
}

# The median of each case's runs: share of a core and wakes a second.
print_medians() {
  local runs
  for runs in "$DIR"/*.runs; do
    sort -n "$runs" | awk -v n="$(basename "$runs" .runs)" '{ c[NR] = $1; w[NR] = $2 }
      END { m = int((NR + 1) / 2); printf "%-10s median of %d runs: %.4f%% of a core, %.1f wakes/s\n", n, NR, c[m], w[m] }'
  done
}

# start_case NAME COMMAND: COMMAND runs in the pane under `script`.
start_case() {
  next_server "$1"
  tmx new-session -d -s idle -x 80 -y 25 \
    "script -q -f -c \"sh -c 'echo \\\$\\\$ >$DIR/$1.pid; exec $2'\" $DIR/$1.ts"
}

# run_case NAME KEY...: the deck NAME, korvel started with $SHOW_OPTIONS.
run_case() {
  local name=$1 record=""
  shift
  [ "$RECORD" = --record ] && record="--record $DIR/$name.cast"
  start_case "$name" "$KORVEL $record ${KORVEL_IDLE_OPTIONS:+$KORVEL_IDLE_OPTIONS }${SHOW_OPTIONS:-}${EXTRA_OPTIONS:-}$DIR/$name/SLIDE.DEB"
  wait_first_page
  [ -n "${SHOW_OPTIONS:-}" ] && join_console
  keys "$@"
  sleep 1
  measure "$name"
}

run_tpp() {
  printf -- '--title A slide of text\n--newpage\n--heading of a text that is longer\nLine 1\nLine 2\n' \
    >"$DIR/slide.tpp"
  start_case tpp "$TPP $DIR/slide.tpp"
  sleep 2
  keys Space
  sleep 1
  measure tpp
}

slower=()
for _ in $(seq 60); do slower+=(-); done
faster=()
for _ in $(seq 20); do faster+=(+); done

make_deck standing '\xb1\x1f'
make_deck blinking 'B\x9f'
make_deck scrolling '\xb1\x1f'
make_deck watching '\xb1\x1f'
for _ in $(seq "$RUNS"); do
  run_case standing End F9 "${slower[@]}"
  run_case blinking F9 "${slower[@]}"
  run_case scrolling "${faster[@]}"
  EXTRA_OPTIONS="--watch --hold " run_case watching End
  if [ -n "${KORVEL_CONSOLE:-}" ]; then
    make_deck console '\xb1\x1f'
    SHOW_OPTIONS="--console $DIR/console.sock " run_case console End F9 "${slower[@]}"
  fi
  if [ -x "$TPP" ]; then run_tpp; fi
done
[ "$RUNS" -gt 1 ] && print_medians
exit 0
