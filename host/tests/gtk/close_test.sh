#!/usr/bin/env bash
# Closing the window as a user does ends the shipped host with status 0, and the web
# view's processes end with it.
. "$(dirname "$0")/lib.sh"

start_display
start_host "$ORVALUNE" host
window=$(wait_for_window) || fail "no window titled $WINDOW_TITLE appeared"
eventually 60 painted "$window" || fail "the page never painted"

close_as_user "$window"

pass "status 0; its $(wc -w <<<"$children") child processes ended with it"
