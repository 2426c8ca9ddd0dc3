#!/usr/bin/env bash
# Closing the window as a user does ends the shipped host with status 0, and the web
# view's processes end with it.
. "$(dirname "$0")/lib.sh"

start_display
start_host "$ORVALUNE" host
window=$(wait_for_window) || fail "no window titled Orvalune appeared"
eventually 60 painted "$window" || fail "the page never painted"

children=$(descendants "$host_pid")
[ -n "$children" ] || fail "the host started no web view process"

"$CLOSE_WINDOW" "$window"
timeout 20 tail --pid="$host_pid" -f /dev/null || fail "the host still runs 20 s after its window closed"
status=0
wait "$host_pid" || status=$?
((status == 0)) || fail "the host ended with status $status"

none_left() {
  left=$(for pid in $children; do ps -o pid=,comm= -p "$pid" || true; done)
  [ -z "$left" ]
}
eventually 10 none_left || fail "processes left behind 10 s after the host ended: $left"

pass "status 0; its $(wc -w <<<"$children") child processes ended with it"
