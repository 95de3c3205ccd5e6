# korvel --watch on a markdown deck: a saved edit of the .md is converted
# again and the standing slide shows it at once; a source that no longer
# converts leaves the slide as it was; Esc ends the show sane.
source "$(dirname "$0")/lib.sh"

deck() {
  cat >"$E2E_DIR/talk.md" <<DECK
---
title: $1
author: The Tests
---

First slide
---

Words of the first slide.
DECK
}
deck "Before The Edit"
KORVEL_ENV=(XDG_CACHE_HOME="$E2E_DIR/cache")

start_korvel --watch talk.md
wait_for "Before The Edit" 10
pass "the title slide stands"

deck "After The Edit"
wait_for "After The Edit" 10
text_absent "Before The Edit" || fail "the old title is still shown"
pass "a saved edit of the markdown file is on the screen"

printf -- '---\ntitle: [broken\n---\n' >"$E2E_DIR/talk.md"
holds_for 1 "the edited slide" text_shown "After The Edit"
pass "a source that does not convert leaves the slide as it was"

send Escape
expect_exit 0
assert_sane_terminal
pass "Esc ended the show"
