#!/usr/bin/env bash
# One program, one window, in a session: a second launch hands over to the first and ends
# with status 0 within a few seconds, without making the web view's data or cache folders;
# no second window opens, and the first comes forward, from behind another window and from
# being minimised, with the same page and what was changed in it. Without a session bus
# every launch runs alone, as it always did, and says so in one line on stderr.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/steps.sh"

start_display
start_window_manager
start_session_bus

# The windows of the host, found by title across the display.
host_windows() { xdotool search --onlyvisible --name "$(title_pattern)" 2>/dev/null | sort; }
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
shown() { [ "$(host_windows)" = "$window" ]; }
hidden() { [ -z "$(host_windows)" ]; }

start_stepped_host "$ORVALUNE_PROBE"
first_pid=$host_pid
step mark 'window.instanceMarker = "kept"; return true;' || fail "$answer"

# Something else in front of the window.
other_window() {
  xmessage -name other-window "in front of the host" >/dev/null 2>&1 &
  started+=($!)
  # xmessage names no process on its window: it is found by its class.
  # shellcheck disable=SC2317 # called through eventually
  other_active() { xdotool search --classname '^other-window$' 2>/dev/null | grep -Fxq "$(xdotool getactivewindow 2>/dev/null)"; }
  eventually 30 other_active || fail "the other window did not take the focus"
}
minimised() {
  xdotool windowminimize "$window"
  eventually 30 hidden || fail "the window was not minimised"
}

# the state the first window is left in before the second launch | how it is made
states=(
  "behind another window|other_window"
  "minimised|minimised"
)
for state in "${states[@]}"; do
  IFS='|' read -r name prepare <<<"$state"
  "$prepare"
  active && fail "$name: the window is still the active one before the second launch"
  status=0
  # Folders of its own, to see that the second launch leaves the web view's alone.
  mkdir -p "$work/second/data" "$work/second/cache"
  XDG_DATA_HOME=$work/second/data XDG_CACHE_HOME=$work/second/cache \
    timeout 10 "$ORVALUNE_PROBE" >"$work/second.out" 2>"$work/second.err" || status=$?
  ((status == 0)) || fail "$name: the second launch ended with status $status: $(cat "$work/second.err")"
  [ ! -s "$work/second.err" ] || fail "$name: the second launch wrote to stderr: $(cat "$work/second.err")"
  made=$(find "$work/second" -mindepth 2 | head -3)
  [ -z "$made" ] || fail "$name: the second launch made the web view's folders: $made"
  eventually 10 shown || fail "$name: windows after the second launch: $(host_windows | tr '\n' ' ')"
  eventually 10 active || fail "$name: the window is not the active one after the second launch"
  kill -0 "$first_pid" 2>/dev/null || fail "$name: the first instance ended"
  step "still-$step_count" 'return window.instanceMarker ?? "gone";' || fail "$answer"
  [ "$answer" = '"kept"' ] || fail "$name: the page was replaced: marker $answer"
done
[ ! -s "$work/host.err" ] || fail "the first instance wrote to stderr: $(cat "$work/host.err")"
second_launches=${#states[@]}
"$CLOSE_WINDOW" "$window"

# Without a bus to find each other by, two launches are two windows, as before.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
start_host "$ORVALUNE_PROBE" alone-1
alone_pid=$host_pid
start_host "$ORVALUNE_PROBE" alone-2
# shellcheck disable=SC2317 # called through eventually
two_windows() { (($(host_windows | wc -l) == 2)); }
eventually 60 two_windows || fail "without a session bus: windows $(host_windows | tr '\n' ' '), expected two"
kill -0 "$alone_pid" 2>/dev/null || fail "without a session bus the first launch ended"
for run in alone-1 alone-2; do
  [ "$(host_lines "$work/$run.err")" = "no session bus: another launch opens another window" ] ||
    fail "without a session bus, $run wrote '$(cat "$work/$run.err")' on stderr"
done

pass "$second_launches second launches ended with 0 and brought the one window forward with its page; without a bus, two windows and one line each"
