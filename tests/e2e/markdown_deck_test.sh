# korvel given a markdown file plays it at once: the title slide from its
# front matter stands first, F6 reaches the deck's first slide, Esc ends the
# show with status 0 and the terminal sane, and the converted slides are in
# the cache.
source "$(dirname "$0")/lib.sh"

cat >"$E2E_DIR/talk.md" <<'DECK'
---
title: Markdown Here
author: The Tests
---

First slide
---

Words of the first slide.
<!-- font_size: 2 -->

<!-- end_slide -->

Second slide
---

Words of the second slide.
DECK
KORVEL_ENV=(XDG_CACHE_HOME="$E2E_DIR/cache")

start_korvel talk.md
wait_for "Markdown Here" 10
wait_for "The Tests"
assert_show_modes
pass "the title slide from the front matter stands first"

send F6
wait_for "Words of the first slide." 10
pass "the next slide is the deck's first"

send Escape
expect_exit 0
assert_sane_terminal
[[ -n $(ls "$E2E_DIR"/cache/korvel/*/01TITLE.DEB 2>/dev/null) ]] || fail "no converted deck in the cache"
pass "Esc ended the show; the slides are in the cache"
