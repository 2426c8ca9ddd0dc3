#!/usr/bin/env bash
# Closing the window as a user does ends the shipped host with status 0, and the web
# view's processes end with it.
. "$(dirname "$0")/lib.sh"

start_display
start_host "$ORVALUNE" host
window=$(wait_for_window) || fail "no window titled Orvalune appeared"
wait_for_paint "$window" 60 || fail "the page never painted"

children=$(descendants "$host_pid")
[ -n "$children" ] || fail "the host started no web view process"

"$CLOSE_WINDOW" "$window"
timeout 20 tail --pid="$host_pid" -f /dev/null || fail "the host still runs 20 s after its window closed"
status=0
wait "$host_pid" || status=$?
((status == 0)) || fail "the host ended with status $status"

left=""
for _ in $(seq 100); do
  left=$(for pid in $children; do kill -0 "$pid" 2>/dev/null && ps -o pid=,comm= -p "$pid"; done || true)
  [ -z "$left" ] && break
  sleep 0.1
done
[ -z "$left" ] || fail "processes left behind 10 s after the host ended: $left"

pass "status 0; its $(wc -w <<<"$children") child processes ended with it"
