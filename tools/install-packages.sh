#!/usr/bin/env bash
# Installs, from Debian's packages, what a task needs, and nothing already there:
#   tools/install-packages.sh show    build and run korvel and its tools
#   tools/install-packages.sh tests   the above, and every test's tools (with the browser
#                                     checks' npm packages)
#   tools/install-packages.sh ci      the above, and the sanitizer, fuzzing, package and
#                                     benchmark builds
# As root it runs apt-get itself, otherwise through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

# The libraries the programs link, the compiler and the build tools.
show=(build-essential cmake ninja-build pkg-config libncurses-dev libpng-dev libjpeg62-turbo-dev libfreetype-dev
  fonts-pc libmd4c-dev libyaml-dev figlet toilet-fonts unicode-data
  libcurl4-openssl-dev zlib1g-dev)
# What the tests judge with: GoogleTest, libvterm, tmux, ansilove, the manual page
# checkers, the completion, the browser audience's servers (websocketd; nginx with nchan,
# Redis and curl for the broadcast) and the browser checks.
tests=(libgtest-dev libvterm-dev tmux ansilove man-db mandoc bash-completion websocketd chromium nodejs
  python3-skimage nginx-light libnginx-mod-nchan redis-server curl)
# CI's further builds: benchmarks, clang's fuzzer and sanitizer runtime, the Debian
# package and its checker, the layout check, and git, which lists the files the layout
# check reads and clones the tree the package is built from.
ci=(git libbenchmark-dev chafa clang libclang-rt-14-dev debhelper dpkg-dev lintian clang-format)

case ${1:-} in
  show) wanted=("${show[@]}") ;;
  tests) wanted=("${show[@]}" "${tests[@]}") ;;
  ci) wanted=("${show[@]}" "${tests[@]}" "${ci[@]}") ;;
  *)
    echo "usage: $0 show|tests|ci" >&2
    exit 2
    ;;
esac

need=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || need+=("$package")
done
# Debian's npm, unless the nodejs installed brings its own.
if [[ ${1} != show ]] && { ! command -v npm >/dev/null || printf '%s\n' "${need[@]}" | grep -qx nodejs; }; then
  need+=(npm)
fi

as_root=()
[[ $(id -u) == 0 ]] || as_root=(sudo)
if [[ ${#need[@]} -gt 0 ]]; then
  echo "installing: ${need[*]}"
  if [[ ${#as_root[@]} -gt 0 ]] && ! command -v sudo >/dev/null; then
    # A Debian installed with a root password has no sudo.
    echo "$0: these packages need root and sudo is not installed: run this as root" \
      "(su -c '$0 $1'), then the rest of the command as yourself" >&2
    exit 1
  fi
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${need[@]}"
fi

# The browser checks' own packages (asciinema-player, puppeteer-core), from the lock file.
if [[ ${1} != show ]]; then
  lock=tests/browser/package-lock.json
  stamp=tests/browser/node_modules/.package-lock.json
  if [[ ! -f $stamp || $lock -nt $stamp ]]; then
    npm ci --prefix tests/browser --no-audit --no-fund
  fi
fi
