#!/usr/bin/env bash
# The demonstration board's style sheet in the real web view, read from computed styles
# while the window is 1100 by 640: the derived theme tokens, the focus rings, the width
# rules, the due-date chips and a task editor taller than the window, scrolling with header
# and footer pinned. A product that replaces web/ replaces this test with its own.
. "$(dirname "$0")/../gtk/lib.sh"

start_display
# The script waits for the resize below before it reads anything.
run_probe styles "$(cat "$(dirname "$0")/styles.probe.js")" >"$work/styles.result" &
started+=($!)
probe=$!
window=$(wait_for_window) || fail "no window titled $WINDOW_TITLE appeared"
xdotool windowsize "$window" 1100 640
wait "$probe" || fail "$(cat "$work/styles.result")"
problems=$(cat "$work/styles.result")
[ "$problems" = "[]" ] || fail "$problems"

pass "tokens, focus rings, width rules, chips and a pinned dialog header and footer as in the browser"
