# A markdown deck is converted by korvel-deck, which the show starts from
# beside its own executable: the conversion's warnings reach standard error
# under the show's name, the cache is made once and reused while the source
# is unchanged, and a converter that is missing, crashes or answers nonsense
# ends the show before it starts with a message naming it (status 2), never
# a hang or a show of nothing. korvel-headless plays the same path as korvel.
source "$(dirname "$0")/lib.sh"

HEADLESS=$(dirname "$KORVEL")/korvel-headless
[[ -x $HEADLESS ]] || fail "no korvel-headless beside $KORVEL"
cd "$E2E_DIR" || exit 1
cat >talk.md <<'DECK'
---
title: Markdown Here
---

First slide
---

Words. ![a picture](nothere.png)
DECK
export XDG_CACHE_HOME=$E2E_DIR/cache
play() { "$1" --seed 1 --limit 2000 talk.md >out.txt 2>err.txt; }
manifest() { stat -c %i "$E2E_DIR"/cache/korvel/*/.korvel-markdown 2>/dev/null; }

play "$HEADLESS" || fail "the markdown deck did not play: $(cat err.txt)"
grep -qx "korvel-headless: talk.md:8: warning: the picture nothere.png is shown as its description.*" err.txt ||
  fail "the conversion's warning did not come through: $(cat err.txt)"
grep -q "Thank you for using the program" out.txt || fail "the show did not run to its end"
first=$(manifest)
[[ -n $first ]] || fail "no converted deck in the cache"
play "$HEADLESS" || fail "the second play failed: $(cat err.txt)"
[[ ! -s err.txt && $(manifest) == "$first" ]] ||
  fail "an unchanged deck was converted again (err: $(cat err.txt))"
pass "warnings come through under the show's name; an unchanged deck plays from the cache"

# case | the korvel-deck beside the show (a script, or "" for none) | what is said
cases=(
  "missing||korvel-headless: the markdown deck cannot be converted: korvel-deck cannot be started: No such file or directory"
  "crashing|kill -SEGV \$\$|korvel-headless: korvel-deck ended without converting the markdown deck (signal 11)"
  "nonsense|printf 'hello'; exit 0|korvel-headless: korvel-deck ended without converting the markdown deck (status 0)"
  "refusing|printf 'Ethe source is bad\\0'; exit 1|korvel-headless: the source is bad"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name script said <<<"$row"
  mkdir -p "alone-$name"
  cp "$HEADLESS" "alone-$name/korvel-headless"
  if [[ -n $script ]]; then
    printf '#!/bin/bash\n%s\n' "$script" >"alone-$name/korvel-deck"
    chmod +x "alone-$name/korvel-deck"
  fi
  rm -rf cache
  PATH=/nonexistent play "alone-$name/korvel-headless"
  status=$?
  [[ $status == 2 ]] || fail "$name converter: status $status, not 2"
  [[ $(cat err.txt) == "$said" ]] || fail "$name converter: said '$(cat err.txt)', not '$said'"
  [[ ! -s out.txt ]] || fail "$name converter: the show started anyway"
done
pass "a converter that is missing, crashes, answers nonsense or refuses ends the play with its reason"
