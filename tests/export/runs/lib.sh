# Helpers of the export runs: the programs come in the environment (see
# tests/export/CMakeLists.txt), each run works in a scratch folder of its own.
set -u
export LC_ALL=C.UTF-8

HEADLESS=${KORVEL_HEADLESS:?}
CHECK=${KORVEL_EXPORT_CHECK:?}
SOURCE=${KORVEL_SOURCE:?}
DECK=("$SOURCE"/examples/*.DEB)
RUN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/korvel-export.XXXXXX")
trap 'rm -rf "$RUN_DIR"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

pass() { echo "ok: $*"; }

# The exit status ctest takes as "skipped".
skip() {
  echo "skipped: $*"
  exit 77
}

# export_run ARG...: korvel-headless on the demo deck, seed 1.
export_run() { "$HEADLESS" --seed 1 "$@" "${DECK[@]}" || fail "korvel-headless $* ended with $?"; }

# check WHAT ARG...: export_check, failing the run with its message.
check() {
  local out
  out=$("$CHECK" "$@" 2>&1) || fail "$out"
}

# need_browser: Debian's chromium, node and the npm packages of tests/browser.
need_browser() {
  BROWSER_DIR=$SOURCE/tests/browser
  [ -x "${KORVEL_CHROMIUM:-/usr/bin/chromium}" ] || skip "no chromium (apt-get install chromium)"
  command -v node >/dev/null || skip "no node (apt-get install nodejs npm)"
  [ -d "$BROWSER_DIR/node_modules/puppeteer-core" ] && [ -d "$BROWSER_DIR/node_modules/asciinema-player" ] ||
    skip "no npm packages: npm ci --prefix tests/browser"
}
