#!/usr/bin/env bash
# `make dev` as a user runs it: scripts/dev starts the development server and the
# development host, and closing the window ends the script with status 0, the server
# stopped with it. make turns any other status into "Error".
#
# Environment: SOURCE_DIR (the project, whose build-dev/ holds the development host),
# CLOSE_WINDOW and WINDOW_TITLE.
. "$(dirname "$0")/../gtk/lib.sh"

readonly dev_address=http://127.0.0.1:5173/
if curl -s -o /dev/null "$dev_address"; then
  fail "something already answers on $dev_address (is make dev running?)"
fi

start_display
"$SOURCE_DIR/scripts/dev" >"$work/dev.out" 2>"$work/dev.err" &
dev_pid=$!
started+=("$dev_pid")
# The window opens once the server answers; whether the page has painted yet (Vite
# transforms the page's modules on their first request, slowly on a busy machine) changes
# nothing in how the script ends.
window=$(wait_for_window) || fail "no window titled $WINDOW_TITLE appeared"
curl -s -o /dev/null "$dev_address" || fail "the development server does not answer on $dev_address"

"$CLOSE_WINDOW" "$window"
timeout 20 tail --pid="$dev_pid" -f /dev/null || fail "scripts/dev still runs 20 s after its window closed"
status=0
wait "$dev_pid" || status=$?
((status == 0)) || fail "scripts/dev ended with status $status after its window closed"
! curl -s -o /dev/null "$dev_address" || fail "the development server still answers on $dev_address"

pass "window closed: status 0, the development server stopped"
