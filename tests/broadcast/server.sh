# The broadcast's server for the tests, from the configuration we ship:
# audience/nchan/korvel.conf with its marked lines set to a port of
# 18080-18099 that is free, the viewer page of this build and, for the
# Redis variant, a redis-server of the test's own. Sourced; needs
# KORVEL_SOURCE and KORVEL_VIEWER_DIR (the folder of broadcast.html).

# need_server_tools: skipped (77) without nginx's nchan module or curl.
need_server_tools() {
  command -v nginx >/dev/null || { echo "SKIP: nginx is not installed (apt-get install nginx-light)"; exit 77; }
  [ -e /usr/lib/nginx/modules/ngx_nchan_module.so ] ||
    { echo "SKIP: nchan is not installed (apt-get install libnginx-mod-nchan)"; exit 77; }
  command -v curl >/dev/null || { echo "SKIP: curl is not installed"; exit 77; }
}

# server_start DIR [REDIS_PORT]: nginx with its prefix in DIR; sets
# SERVER_PORT. With REDIS_PORT the two Redis lines are on.
server_start() {
  local dir=$1 redis=${2:-} port tries
  mkdir -p "$dir"
  # Under root, nginx's workers run as nobody: they must reach the prefix
  # (their scratch folders) and the page, so the page is served from a copy
  # in the prefix, since the build folder may lie where nobody may go (a
  # clone in /root), and the scratch folder that holds the prefix lets them
  # through.
  chmod 755 "$dir"
  [ "$(id -u)" != 0 ] || chmod o+x "$(dirname "$dir")"
  rm -rf "$dir/web"
  cp -r "$KORVEL_VIEWER_DIR" "$dir/web"
  chmod -R a+rX "$dir/web"
  for tries in $(seq 40); do
    port=$((18080 + RANDOM % 20))
    sed -e "s|^\( *\)listen 8080; *#.*|\1listen 127.0.0.1:$port;|" \
      -e "s|^\( *\)root /usr/share/korvel/audience/web; *#.*|\1root $dir/web;|" \
      "$KORVEL_SOURCE/audience/nchan/korvel.conf" >"$dir/korvel.conf"
    if [ -n "$redis" ]; then
      sed -i -e "s|^\( *\)# upstream korvel_redis { nchan_redis_server redis://127.0.0.1:6379; } *#.*|\1upstream korvel_redis { nchan_redis_server redis://127.0.0.1:$redis; }|" \
        -e "s|^\( *\)# nchan_redis_pass korvel_redis; *#.*|\1nchan_redis_pass korvel_redis;|" "$dir/korvel.conf"
      [ "$(grep -c "^ *upstream korvel_redis\|^ *nchan_redis_pass korvel_redis;" "$dir/korvel.conf")" = 3 ] ||
        { echo "FAIL: no Redis lines to turn on" >&2; exit 1; }
    fi
    grep -q "listen 127.0.0.1:$port;" "$dir/korvel.conf" || { echo "FAIL: no listen line to set" >&2; exit 1; }
    if nginx -p "$dir" -c korvel.conf </dev/null >>"$dir/start.log" 2>&1; then
      SERVER_PORT=$port
      local n
      for n in $(seq 100); do
        curl -s -o /dev/null "http://127.0.0.1:$port/" && return 0
        sleep 0.05
      done
      echo "FAIL: nginx did not answer on $port: $(tail -n 3 "$dir/error.log" 2>/dev/null)" >&2
      exit 1
    fi
    sleep 0.$((RANDOM % 9 + 1))
  done
  echo "FAIL: nginx did not start: $(tail -n 3 "$dir/start.log")" >&2
  exit 1
}

# server_pid DIR: the master's pid.
server_pid() { cat "$1/korvel-nginx.pid"; }

# server_stop DIR: nginx ends, continued first if it was stopped.
server_stop() {
  local pid
  pid=$(cat "$1/korvel-nginx.pid" 2>/dev/null) || return 0
  kill -CONT "$pid" $(pgrep -P "$pid") 2>/dev/null
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  kill -KILL "$pid" $(pgrep -P "$pid") 2>/dev/null
  return 0
}

# redis_start DIR: a redis-server of the test's own on a free port of
# 18080-18099, nothing saved; sets REDIS_PORT and REDIS_PID.
redis_start() {
  local dir=$1 port
  command -v redis-server >/dev/null || { echo "SKIP: redis-server is not installed"; exit 77; }
  mkdir -p "$dir"
  for _ in $(seq 40); do
    port=$((18080 + RANDOM % 20))
    redis-server --port "$port" --bind 127.0.0.1 --save '' --appendonly no --dir "$dir" \
      >"$dir/redis.log" 2>&1 &
    REDIS_PID=$!
    for _ in $(seq 40); do
      # Ours, not another one that already held the port (ours then ends).
      if redis-cli -p "$port" info server 2>/dev/null | tr -d "\r" | grep -qx "process_id:$REDIS_PID"; then
        REDIS_PORT=$port
        return 0
      fi
      kill -0 "$REDIS_PID" 2>/dev/null || break
      sleep 0.05
    done
    kill "$REDIS_PID" 2>/dev/null
    wait "$REDIS_PID" 2>/dev/null
  done
  echo "FAIL: redis-server did not start: $(tail -n 3 "$dir/redis.log")" >&2
  exit 1
}

redis_stop() {
  [ -n "${REDIS_PID:-}" ] || return 0
  kill "$REDIS_PID" 2>/dev/null
  wait "$REDIS_PID" 2>/dev/null
  return 0
}

# publish URL MESSAGE: one message as korvel posts it; prints the HTTP status.
publish() {
  local kind=delta
  [ "${2:0:1}" = K ] && kind=key
  curl -s -o /dev/null -w '%{http_code}' -X POST -H 'Content-Type: text/plain' \
    -H "X-Korvel-Frame: $kind" --data-binary "$2" "$1"
}

# subscribe URL SECONDS: what an EventSource viewer receives in that time.
subscribe() {
  timeout "$2" curl -s -N -H 'Accept: text/event-stream' "$1" || true
}
