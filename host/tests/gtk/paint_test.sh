#!/usr/bin/env bash
# The shipped host shows the front end: the window's pixels come to differ from the
# background colour where the page paints. Prints how long that took from the start.
. "$(dirname "$0")/lib.sh"

start_display
started_at=$(now)
start_host "$ORVALUNE" host
window=$(wait_for_window) || fail "no window titled $WINDOW_TITLE appeared"
mapped_after=$(seconds_since "$started_at")

eventually 60 painted "$window" || fail "the window still shows only $background after 60 s"
painted_after=$(seconds_since "$started_at")

pass "window mapped after ${mapped_after} s, page painted after ${painted_after} s"
