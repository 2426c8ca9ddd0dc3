#!/usr/bin/env bash
# Where there is a display, a failure of the shipped host is not left to stderr, which
# nobody reads under a desktop's menu: the host shows a modal dialog titled "Error" over
# what is left of its window, keeps its one line on stderr, and ends with status 101 once
# the user closes the dialog, by its button (Enter) or as a window, or once something
# outside destroys the dialog's window (a window manager killing it): nothing but the line
# reaches stderr either way.
. "$(dirname "$0")/lib.sh"

start_display
# As in a desktop session: without a bus a program that runs says so in a line of its own
# (window.single_instance), before the failure's.
start_session_bus

# Its web content process, found from /proc among the host's own descendants: never by
# name across the machine, where other programs run theirs.
web_process() {
  local pid
  for pid in $(descendants "$host_pid"); do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = WebKitWebProces ] && { echo "$pid"; return 0; }
  done
  return 1
}

kill_web_process() {
  window=$(wait_for_window) || fail "no window titled $WINDOW_TITLE appeared"
  eventually 60 painted "$window" || fail "the page never painted"
  local pid
  pid=$(web_process) || fail "the host runs no WebKitWebProcess: $(descendants "$host_pid" | xargs -r ps -o pid=,comm= -p)"
  kill -KILL "$pid"
}

# A regular file where the data folder's parent should be: the folder cannot be made.
unwritable_data() { : >"$work/not-a-folder"; }

# case | what breaks it | environment of the host | how the dialog is closed | its line on stderr
cases=(
  "web process killed|kill_web_process||Return|error while running $PRODUCT_NAME: the web view's process crashed"
  "data folder cannot be made|:|XDG_DATA_HOME=$work/not-a-folder|close|error while running $PRODUCT_NAME: cannot create the web view's data folder $work/not-a-folder/$IDENTIFIER: Not a directory"
  "dialog destroyed from outside|:|XDG_DATA_HOME=$work/not-a-folder|destroy|error while running $PRODUCT_NAME: cannot create the web view's data folder $work/not-a-folder/$IDENTIFIER: Not a directory"
)
unwritable_data
for case in "${cases[@]}"; do
  IFS='|' read -r name breaking environment closing expected <<<"$case"
  # shellcheck disable=SC2086  # the environment column is a word or none on purpose
  env $environment "$ORVALUNE" >"$work/host.out" 2>"$work/host.err" &
  host_pid=$!
  started+=("$host_pid")
  "$breaking"

  # The dialog is the host's own window, found by its process.
  dialog=""
  find_dialog() { dialog=$(xdotool search --all --onlyvisible --pid "$host_pid" --name '^Error$' 2>/dev/null | head -1) && [ -n "$dialog" ]; }
  eventually 30 find_dialog || fail "$name: no dialog titled Error appeared; stderr: $(cat "$work/host.err")"
  kill -0 "$host_pid" 2>/dev/null || fail "$name: the host ended under its dialog"
  [ "$(host_lines "$work/host.err")" = "$expected" ] ||
    fail "$name: stderr was '$(cat "$work/host.err")', expected one line '$expected'"

  # The dialog holds the host until the user answers it.
  sleep 1
  kill -0 "$host_pid" 2>/dev/null || fail "$name: the host ended before its dialog was closed"
  if [ "$closing" = close ]; then
    "$CLOSE_WINDOW" "$dialog"
  elif [ "$closing" = destroy ]; then
    xdotool windowclose "$dialog"
  else
    xdotool windowfocus --sync "$dialog" key "$closing"
  fi
  timeout 60 tail --pid="$host_pid" -f /dev/null || fail "$name: the host still runs 60 s after its dialog closed"
  status=0
  wait "$host_pid" || status=$?
  ((status == 101)) || fail "$name: status $status, expected 101"
  [ "$(cat "$work/host.err")" = "$expected" ] ||
    fail "$name: after the dialog, stderr was '$(cat "$work/host.err")', expected one line '$expected'"
done

pass "${#cases[@]} failures each shown in a dialog titled Error, with the one stderr line, ending with 101 once it closes"
