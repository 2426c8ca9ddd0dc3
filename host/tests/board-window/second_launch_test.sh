#!/usr/bin/env bash
# The user's work on the board survives a second launch of the program: a task completed in
# the first window is still complete after a second launch in the same session has ended
# with status 0, in the one window there still is. A product that replaces web/ replaces
# this test with its own.
. "$(dirname "$0")/../gtk/lib.sh"
. "$(dirname "$0")/../gtk/steps.sh"

start_display
start_session_bus
start_stepped_host "$ORVALUNE_PROBE"

# shellcheck disable=SC2016 # the page's script, not the shell's
find='const find = async (look) => {
  for (let i = 0; i < 400; i++) {
    const found = look();
    if (found) return found;
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error("not on the board: " + look);
};'
step complete "$find
(await find(() => document.querySelector(\"nav.board-nav[aria-label=Projetos] button\"))).click();
const button = await find(() => document.querySelector(\"article.card button.card-complete[aria-pressed=false]\"));
const title = button.closest(\"article.card\").getAttribute(\"aria-label\");
button.click();
await find(() => [...document.querySelectorAll(\"article.card\")].find((card) =>
  card.getAttribute(\"aria-label\") === title &&
  card.querySelector(\"button.card-complete\").getAttribute(\"aria-pressed\") === \"true\"));
window.completedTask = title;
return title;" || fail "$answer"
task=$answer

status=0
timeout 10 "$ORVALUNE_PROBE" >"$work/second.out" 2>"$work/second.err" || status=$?
((status == 0)) || fail "the second launch ended with status $status: $(cat "$work/second.err")"
windows=$(xdotool search --onlyvisible --name "$(title_pattern)" 2>/dev/null | wc -l)
((windows == 1)) || fail "$windows windows after the second launch"

step still "$find
const card = await find(() => [...document.querySelectorAll(\"article.card\")].find((card) =>
  card.getAttribute(\"aria-label\") === window.completedTask));
return card.querySelector(\"button.card-complete\").getAttribute(\"aria-pressed\");" ||
  fail "after the second launch: $answer"
[ "$answer" = '"true"' ] || fail "the task $task is no longer complete after the second launch: $answer"

"$CLOSE_WINDOW" "$window"
pass "the task $task stayed complete in the one window through a second launch that ended with 0"
