# Outside bytes in korvel's messages reach the terminal as text: an option
# value and a pattern that would set the title and clear the screen leave
# both as they were, the message shows them escaped, and a pattern of
# thousands of bytes is cut.
source "$(dirname "$0")/../e2e/lib.sh"

hostile=$'\e]0;PWNED\a\e[2J\e[H'
pane_title() { tmx display -p -t "$E2E_TARGET" '#{pane_title}'; }

long_pattern=$hostile$(printf 'p%.0s' $(seq 5000))
for args in "--seed|$hostile" "--|$long_pattern"; do
  start_korvel --colors 24bit "${args%%|*}" "${args#*|}"
  expect_exit 2
  text_shown '\e]0;PWNED\x07\e[2J' || fail "${args%%|*}: the hostile bytes are not shown escaped"
  text_shown "$E2E_MARKER" || fail "${args%%|*}: the screen was cleared"
  [[ $(pane_title) != *PWNED* ]] || fail "${args%%|*}: the title was changed"
  text_shown ppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp &&
    fail "${args%%|*}: the long value is not cut"
  assert_sane_terminal
  pass "hostile bytes after ${args%%|*}: shown as text"
done
