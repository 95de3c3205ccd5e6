# The show is light on the machine: korvel links the libraries of drawing on a
# terminal, never those of its helpers' jobs (HTTP is korvel-broadcast's).
#   show_links_test.sh KORVEL KORVEL_BROADCAST
set -u
korvel=${1:?usage: show_links_test.sh KORVEL KORVEL_BROADCAST}
broadcast=${2:?usage: show_links_test.sh KORVEL KORVEL_BROADCAST}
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
  "korvel libcurl libnghttp2 libssh libgnutls libkrb5 libldap"
)
for row in "${forbidden[@]}"; do
  read -r program libraries <<<"$row"
  for library in $libraries; do
    grep -q "^$library" <<<"$show" && fail "$program loads $library: $(tr '\n' ' ' <<<"$show")"
  done
done
# The publisher is where HTTP went.
loaded "$broadcast" | grep -q '^libcurl' || fail "korvel-broadcast does not load libcurl"
echo "ok: korvel loads $(wc -l <<<"$show") libraries, none of HTTP's"
