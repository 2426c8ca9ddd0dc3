# shellcheck shell=bash
# Sourced by the real-window tests. Each test gets a private Xvfb (the server picks a free
# display number, so tests run in parallel), private user data and cache folders, and a
# trap that stops every process it started and removes its files.
#
# Environment: ORVALUNE (the shipped host), ORVALUNE_PROBE (a host with the test probe:
# the host's own tests give it the test page of fixture-web/, the board's tests the board),
# CLOSE_WINDOW (close_window.cpp), REFUSE_CONTEXT_THREAD (refuse_context_thread.cpp), and
# from the build's configuration WINDOW_TITLE, PRODUCT_NAME and IDENTIFIER, so the tests
# follow a renamed product, and POLICY_FILE (the configured policy), so they follow a
# product's own policy.

set -euo pipefail

test_name=$(basename "$0" .sh)
work=$(mktemp -d)
started=()
# Functions a test adds to run first as it ends, for what it cannot stop by a process id.
on_exit=()
# What the programs a test starts write to their temporary folder goes with the rest.
export TMPDIR="$work/tmp"
mkdir "$TMPDIR"
# A runtime folder of the test's own, short whatever the build folder's path: without one
# GLib takes the cache folder, deep under the build, and the sandbox's D-Bus proxies put
# their sockets there, where a path past the 108 bytes a socket address holds is cut short
# and two proxies collide on the same name ("Address already in use"), ending the host.
XDG_RUNTIME_DIR=$(mktemp -d /tmp/orvalune-run.XXXXXX)
export XDG_RUNTIME_DIR

cleanup() {
  local pid step
  for step in "${on_exit[@]}"; do "$step" || true; done
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  # The web view's helper processes outlive a killed host by a moment and may still be
  # writing their caches; a failed removal must not turn a passed test into a failure.
  for _ in 1 2 3 4 5; do
    rm -rf "$work" "$XDG_RUNTIME_DIR" 2>/dev/null && break
    sleep 0.5
  done
  return 0
}
trap cleanup EXIT

pass() { echo "PASS $test_name: $*"; }
fail() {
  echo "FAIL $test_name: $*"
  local log
  for log in "$work"/*.err; do
    [ -s "$log" ] && { echo "--- $(basename "$log")"; cat "$log"; }
  done
  exit 1
}

# Compares the "name=value" lines of $1 with each "name|expected" pair that follows, and
# fails on the first that differs: how the tests read what a probe program reports.
expect_values() {
  local lines=$1 check name expected actual
  shift
  for check in "$@"; do
    IFS='|' read -r name expected <<<"$check"
    actual=$(sed -n "s/^$name=//p" <<<"$lines")
    [ "$actual" = "$expected" ] || fail "$name is '$actual', expected '$expected'"
  done
}

# The screen the window is centred on.
readonly screen_width=1920 screen_height=1080
# The window's background, seen wherever the page has not painted.
readonly background='#14130f'

export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME"

# -noreset: an X server resets when its last client leaves, and a program started in that
# moment (the next run of a test that starts the host several times) cannot open the display.
# Xvfb writes its display number once it accepts clients; on a busy machine that can take
# many seconds, so the wait ends on that line, or on Xvfb's end, within a minute.
# try_start_display returns 1 with display_error set, for a caller that starts once more.
try_start_display() {
  Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  local xvfb=$! number="" deadline=$(($(date +%s) + 60))
  started+=("$xvfb")
  until [[ $number =~ ^[0-9]+$ ]]; do
    if ! kill -0 "$xvfb" 2>/dev/null; then
      display_error="Xvfb ended at its start: $(cat "$work/xvfb.log")"
      return 1
    fi
    if (($(date +%s) >= deadline)); then
      display_error="Xvfb did not start within 60 s: $(cat "$work/xvfb.log")"
      return 1
    fi
    sleep 0.1
    if [ -s "$work/display" ]; then read -r number <"$work/display" || true; fi
  done
  # shellcheck disable=SC2034 # for a caller that stops this display alone
  display_pid=$xvfb
  export DISPLAY=":$number"
}
start_display() { try_start_display || fail "$display_error"; }

now() { date +%s.%N; }
seconds_since() { awk -v start="$1" -v end="$(now)" 'BEGIN { printf "%.2f", end - start }'; }

# start_host <executable> <name>: runs it in the background, output in $work/<name>.out/.err;
# sets host_pid.
start_host() {
  "$1" >"$work/$2.out" 2>"$work/$2.err" &
  host_pid=$!
  started+=("$host_pid")
}

# eventually <seconds> <command...>: retries the command until it succeeds or time is up.
eventually() {
  local deadline=$(($(date +%s) + $1))
  shift
  until "$@"; do
    (($(date +%s) < deadline)) || return 1
    sleep 0.1
  done
}

# start_other_origin: starts other_origin.mjs, a server on the loopback that answers every
# request and logs each connection and request to $work/other-origin.log; sets other to
# its address.
start_other_origin() {
  node "$(dirname "${BASH_SOURCE[0]}")/other_origin.mjs" >"$work/other-origin.log" 2>"$work/other-origin.err" &
  started+=($!)
  # shellcheck disable=SC2317 # called through eventually
  listening() {
    other=$(sed -n '1s/^listening on //p' "$work/other-origin.log")
    [ -n "$other" ]
  }
  eventually 10 listening || fail "the server for another origin did not start"
}

# host_lines <file>: the lines of a host's stderr that are its own. Without a session bus,
# as in these tests, the sandboxed web process and its helpers (named "process" inside the
# sandbox) warn that they cannot reach the accessibility bus or the session bus, GLib
# messages after a blank line; a desktop session has those buses.
host_lines() {
  awk '/^$/ { blank++; next }
    /^\*\* \((WebKit[A-Za-z]*Process|process):[0-9]+\): WARNING \*\*: / { blank = 0; next }
    { for (; blank > 0; blank--) print ""; print }
    END { for (; blank > 0; blank--) print "" }' "$1"
}

# Helpers whose output is captured with $(...) report a failure through their status and
# output, since fail would only end the subshell.

# The window's title as an anchored extended regular expression, the form xdotool matches.
title_pattern() {
  [ -n "${WINDOW_TITLE:-}" ] || { echo "WINDOW_TITLE, the window title of the build, is not set" >&2; return 1; }
  printf '^%s$' "$(printf '%s' "$WINDOW_TITLE" | sed 's/[][\\.*^$+?(){}|]/\\&/g')"
}

# Prints the id of the host's visible window once it is mapped.
# xdotool's --sync search dies with BadWindow when a window it is inspecting goes away
# mid-search (GTK maps and drops short-lived windows at start), so it is retried.
wait_for_window() {
  local deadline=$(($(date +%s) + 60)) id pattern
  pattern=$(title_pattern) || return 1
  while (($(date +%s) < deadline)); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

# settled <file> <command...>: runs the command, which writes a picture to the file and
# fails while there is none worth comparing, until two pictures in a row are the same; fails
# when none have held still within a minute. A busy machine paints late, not wrongly.
settled() {
  local file=$1 previous="" current deadline=$(($(date +%s) + 60))
  shift
  while (($(date +%s) < deadline)); do
    if "$@"; then
      current=$(md5sum <"$file")
      [ "$current" = "$previous" ] && return 0
      previous=$current
    fi
    sleep 0.3
  done
  return 1
}

# Prints how many pixels of the window differ from the background colour. fx writes large
# counts in exponent form (1.024e+06 for a page painted edge to edge), so awk makes it whole.
painted_pixels() {
  { import -window "$1" png:- 2>/dev/null |
    convert png:- \( +clone -fill "$background" -colorize 100 \) -compose difference -composite \
      -fill white +opaque black -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0; } |
    awk '{ printf "%d", $1 }'
}

# Whether the page has painted something into the window.
painted() { (($(painted_pixels "$1") > 100)); }

# Every process below the given one, children first.
descendants() {
  local child
  for child in $(pgrep -P "$1" || true); do
    descendants "$child"
    echo "$child"
  done
}

# close_as_user <window>: closes the host's window as a user does and fails unless the host
# then ends with status 0 and its web view processes end with it. Sets children to them.
close_as_user() {
  children=$(descendants "$host_pid")
  [ -n "$children" ] || fail "the host started no web view process"
  "$CLOSE_WINDOW" "$1"
  timeout 60 tail --pid="$host_pid" -f /dev/null || fail "the host still runs 60 s after its window closed"
  local status=0
  wait "$host_pid" || status=$?
  ((status == 0)) || fail "the host ended with status $status"
  # shellcheck disable=SC2317 # called through eventually
  none_left() {
    left=$(for pid in $children; do ps -o pid=,comm= -p "$pid" || true; done)
    [ -z "$left" ]
  }
  eventually 60 none_left || fail "processes left behind 60 s after the host ended: $left"
}

# probe_answer <name>: waits up to 120 s for the JSON of the probe host started as <name>
# (start_host, the host kept open) and sets answer to it; fails when the host ends first.
probe_answer() {
  local line="" deadline=$(($(date +%s) + 120))
  until line=$(grep -m1 '^probe' "$work/$1.out"); do
    if ! kill -0 "$host_pid" 2>/dev/null; then
      # It may have answered between the two looks.
      line=$(grep -m1 '^probe' "$work/$1.out") || fail "the probe host ended before the page answered"
      break
    fi
    (($(date +%s) < deadline)) || break
    sleep 0.1
  done
  [[ $line == "probe: {"* ]] || fail "${line:-the page did not answer within 120 s}"
  # shellcheck disable=SC2034  # read by the test that sources this file
  answer=${line#probe: }
}

# run_probe <name> <script> [address]: runs the probe host to its end and prints the JSON
# the script returned, or what went wrong.
run_probe() {
  local line status=0
  ORVALUNE_PROBE_SCRIPT=$2 ORVALUNE_PROBE_ADDRESS=${3:-} \
    timeout 120 "$ORVALUNE_PROBE" >"$work/$1.out" 2>"$work/$1.err" || status=$?
  line=$(grep -m1 '^probe' "$work/$1.out") || line="the probe printed nothing"
  if ((status != 0)) || [[ $line != "probe: "* ]]; then
    echo "probe host ended with status $status: $line"
    return 1
  fi
  echo "${line#probe: }"
}

# start_session_bus: a session bus of the test's own, so that a program started here neither
# finds nor is found by one of the same name elsewhere on the machine; what the bus starts
# on demand (the accessibility bus) ends with it.
start_session_bus() {
  dbus-daemon --session --nofork --nosyslog --print-address=3 3>"$work/bus" \
    >"$work/bus.log" 2>&1 &
  started+=($!)
  local address=""
  for _ in $(seq 100); do
    [ -s "$work/bus" ] && read -r address <"$work/bus" && break
    sleep 0.1
  done
  [ -n "$address" ] || fail "the session bus did not start: $(cat "$work/bus.log")"
  export DBUS_SESSION_BUS_ADDRESS=$address
}

# start_window_manager: Openbox on the test's display, for what only a window manager does:
# minimising a window, and naming the active one.
start_window_manager() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  started+=($!)
  # shellcheck disable=SC2317 # called through eventually
  managing() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  eventually 30 managing || fail "the window manager did not start: $(cat "$work/openbox.log")"
}

# Screenshots of $window, which the test sets before it calls these, each kept as
# $work/<name>.png.
# shellcheck disable=SC2154
shot() { import -window "$window" "$work/$1.png" 2>/dev/null; }
# differing_pixels <a> <b>: how many pixels of two screenshots differ. compare reports the
# count on stderr, in exponent form once it is large, and fails when the images differ.
differing_pixels() {
  { compare -metric AE -fuzz 1% "$work/$1.png" "$work/$2.png" null: 2>&1 || true; } |
    awk '{ printf "%d", $1 }'
}
# at_rest <name>: whether the window looks as it did a moment ago; <name>.png keeps the
# latest look.
at_rest() {
  shot latest
  local changed
  changed=$(differing_pixels "$1" latest)
  mv "$work/latest.png" "$work/$1.png"
  ((changed == 0))
}
# settle <name>: waits until the window is at rest, its look kept as <name>.png.
settle() {
  shot "$1"
  eventually 60 at_rest "$1" || fail "the window never came to rest ($1)"
}
# changed_from <before> <name> <what failed>: waits for the window to look other than
# <before> did, then to come to rest as <name>. A busy machine paints a click's answer
# late, and two looks alike before it comes are not rest.
changed_from() {
  # shellcheck disable=SC2317 # called through eventually
  changed() { shot "$2" && (($(differing_pixels "$1" "$2") > 0)); }
  eventually 60 changed "$1" "$2" || fail "$3"
  settle "$2"
}
