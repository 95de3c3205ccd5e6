# The show is light on the machine: korvel links the libraries of drawing on a
# terminal, never those of its helpers' jobs (HTTP is korvel-broadcast's; the
# markdown reader and the picture decoders are korvel-deck's), and
# korvel-headless only those of its exports besides.
#   show_links_test.sh KORVEL KORVEL_HEADLESS KORVEL_BROADCAST
set -u
usage="usage: show_links_test.sh KORVEL KORVEL_HEADLESS KORVEL_BROADCAST"
korvel=${1:?$usage}
headless=${2:?$usage}
broadcast=${3:?$usage}
fail() {
  echo "FAIL: $*"
  exit 1
}
command -v ldd >/dev/null || {
  echo "skipped: no ldd"
  exit 77
}
# Every library the loader maps, those of the libraries linked included.
loaded() { ldd "$1" | awk '{print $1}' | sed 's,.*/,,'; }

show=$(loaded "$korvel") || fail "ldd $korvel failed"
[[ $show == *libtinfo* && $show == *libc.so* ]] || fail "ldd tells nothing of korvel: $show"
# program, the libraries it must never load
forbidden=(
  "$korvel libcurl libnghttp2 libssh libgnutls libkrb5 libldap libz.so libpng libjpeg libfreetype libmd4c libyaml"
  "$headless libcurl libnghttp2 libgnutls libjpeg libmd4c libyaml"
)
for row in "${forbidden[@]}"; do
  read -r program libraries <<<"$row"
  list=$(loaded "$program") || fail "ldd $program failed"
  for library in $libraries; do
    grep -q "^$library" <<<"$list" && fail "$(basename "$program") loads $library: $(tr '\n' ' ' <<<"$list")"
  done
done
# The publisher is where HTTP went.
loaded "$broadcast" | grep -q '^libcurl' || fail "korvel-broadcast does not load libcurl"
echo "ok: korvel loads $(wc -l <<<"$show") libraries, none of HTTP's, markdown's or pictures'"
