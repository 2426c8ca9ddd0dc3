# shellcheck shell=bash
# Sourced by the Windows tests that run programs in the build's wine prefix: the window
# tests' setup (../gtk/lib.sh), then a wineserver of the test's own, running from before
# the test's first wine program until the test ends; and the helpers of the tests that run
# the shipped program beside the stand-in runtime and read its dialogs.
#
# Debian's wine keeps a prefix's server under $TMPDIR, which that setup makes the test's
# own folder, so every test has a server to itself. Started on demand, such a server ends
# as soon as no program of the prefix runs (between two steps of a test, or while its X
# server starts), wine's services end with it, and the next program starts them all again:
# three servers in one run of the window test. Kept running, all the test's programs meet
# one server and one set of services, and the test stops them, and nothing else, at its end.
#
# Environment: WINE_RUN and WINEPREFIX (wine-run and the build's prefix), with the rest of
# what the build says, from the file TEST_ENVIRONMENT names (environment.sh).

# --- The build's environment file ----------------------------------------------------
# shellcheck source=environment.sh
. "$(dirname "${BASH_SOURCE[0]}")/environment.sh"
# -------------------------------------------------------------------------------------

# shellcheck source=../gtk/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/../gtk/lib.sh"

stop_wineserver() { "$(dirname "${BASH_SOURCE[0]}")/stop-wine" "$WINEPREFIX"; }
on_exit+=(stop_wineserver)

# Wine's services start with the first program and keep its streams open: started here with
# none, they hold no pipe a test reads to its end, and what they say goes to
# $work/wine-start.err (and with it to a failure's report). On a busy machine that first start
# has been seen to fail, once in many, before any program of the test ran, and wine itself to
# crash in it ("wine: Unhandled page fault ..."), after which no program could make a window
# ("Invalid window handle"). Either is wine's, not the program's: the test says so, stops
# this server with every program of it, and starts the server, the services and (for a test
# with windows) its X display and wine's desktop again, once; a second failure is the test's.

# wine_start: this test's wineserver and wine's services; status 1 with wine_trouble set.
wine_start() {
  wineserver -p </dev/null >/dev/null 2>&1 ||
    { wine_trouble="wine's server did not start (scripts/bootstrap installs Debian's wine64)"; return 1; }
  local status=0
  "$WINE_RUN" "$WINEPREFIX" cmd /c exit </dev/null >/dev/null 2>"$work/wine-start.err" || status=$?
  ((status == 0)) ||
    { wine_trouble="wine's first program in this test ended with status $status: $(head -c 400 "$work/wine-start.err" | tr '\n' ' ')"; return 1; }
  no_crash_said
}
# Fails on a crash wine reported of one of its own processes, from their start to now.
no_crash_said() {
  local crash
  crash=$(grep -hs '^wine: Unhandled ' "$work/wine-start.err" "$work/desktop.err" | head -n 1) || true
  [ -z "$crash" ] || { wine_trouble="wine crashed as it started: $crash"; return 1; }
}
# desktop_start: an X display of the test's own and wine's desktop on it, able to hold a
# window (window_probe.cpp); status 1 with wine_trouble set.
desktop_start() {
  try_start_display || { wine_trouble=$display_error; return 1; }
  local status=0
  "$WINE_RUN" "$WINEPREFIX" "$WINDOW_PROBE" desktop </dev/null >/dev/null 2>"$work/desktop.err" ||
    status=$?
  ((status == 0)) ||
    { wine_trouble="wine's desktop did not start (status $status): $(tr '\n' ' ' <"$work/desktop.err")"; return 1; }
  no_crash_said
}
# started_again <step...>: after a first attempt failed, says why, keeps wine's words of it
# beside the rest of the test's output, stops this server with every program of it, and
# runs the steps once more; a second failure ends the test.
started_again() {
  echo "wine's start failed once ($wine_trouble): stopped, and started again from its server on"
  local log
  for log in wine-start desktop; do
    [ -s "$work/$log.err" ] && mv "$work/$log.err" "$work/$log.first-try.err"
  done
  stop_wineserver
  if [ -n "${display_pid:-}" ]; then
    kill "$display_pid" 2>/dev/null || true
    wait "$display_pid" 2>/dev/null || true
    display_pid=
  fi
  local step
  for step in "$@"; do "$step" || fail "$wine_trouble, the second time too"; done
}
wine_start || started_again wine_start

# start_desktop: the test's X display and wine's desktop on it, before the test's first
# window: starting beside that window, the desktop could take the foreground from it.
start_desktop() { desktop_start || started_again wine_start desktop_start; }

# A Linux path as Windows programs under wine see it, on wine's drive Z:.
in_windows() { printf 'Z:%s' "${1//\//\\}"; }

# What the program start_host starts writes on its standard output.
calls=$work/host.out

# start_host <program> [stand-in mode]: the program in the background, its standard output
# (the stand-in runtime's record, beside it) in $calls and its errors in $work/host.err,
# with FAKE_WEBVIEW2_RUNTIME set to the mode and the cases of $work/cases.txt for the
# stand-in to raise; host_pid is its process.
start_host() {
  # The last run's record goes first, or its answers would pass for this run's.
  rm -f "$calls"
  FAKE_WEBVIEW2_RUNTIME=${2:-} FAKE_WEBVIEW2_EVENTS=$(in_windows "$work/cases.txt") \
    "$WINE_RUN" "$WINEPREFIX" "$1" </dev/null >"$calls" 2>"$work/host.err" &
  host_pid=$!
  started+=("$host_pid")
}

# raise_listed_cases: has the stand-in runtime raise the cases of $work/cases.txt
# (webview_driver.exe, WEBVIEW_DRIVER, for the window class IDENTIFIER) and waits until it
# has answered the last of them; sets raised to this raise's lines of the record alone.
# The record keeps every raise of the program's run, so an earlier raise's end and answers
# would pass for this one's. Status 2 when the driver found no stand-in (driver_said then
# holds the driver's status and the program's state), 1 when the raise did not end within
# two minutes.
raise_listed_cases() {
  local before status deadline=$((SECONDS + 60))
  before=$(grep -cxF 'raised every case' "$calls" 2>/dev/null) || before=0
  # The driver finds the stand-in by its message window, and a miss raises nothing, so a
  # miss is asked again while the program runs: on a busy machine wine has been seen to
  # answer the driver's first search without it.
  while :; do
    status=0
    "$WINE_RUN" "$WINEPREFIX" "$WEBVIEW_DRIVER" "$IDENTIFIER" raise </dev/null || status=$?
    if ((status != 2 || SECONDS >= deadline)) || ! kill -0 "$host_pid" 2>/dev/null; then break; fi
    sleep 0.5
  done
  if ((status != 0)); then
    driver_said="driver status $status, the program $(kill -0 "$host_pid" 2>/dev/null &&
      echo running || echo ended); its record ends: $(tail -n 3 "$calls" | tr '\n' ';')"
    return 2
  fi
  # shellcheck disable=SC2317 # called through eventually
  this_raise_ended() { (($(grep -cxF 'raised every case' "$calls") > before)); }
  eventually 120 this_raise_ended || return 1
  # shellcheck disable=SC2034 # for the test that called it
  raised=$(awk -v skip="$before" '
    seen == skip { print } $0 == "raised every case" && ++seen > skip { exit }' "$calls")
}

# close_dialog <name>: waits for a message box of the prefix (DISMISS_DIALOG), presses its
# button as the user would, and sets dialog_title and dialog_text to what it said; fails,
# naming <name>, when none appears within a minute, saying how the search ended (status 1
# is also what a wine program ends with when it loses its server) and whether the program
# still runs.
close_dialog() {
  local status=0
  "$WINE_RUN" "$WINEPREFIX" "$DISMISS_DIALOG" 60 </dev/null >"$work/$1-dialog.out" \
    2>"$work/dialog.err" || status=$?
  if ((status != 0)); then
    read_host_state
    fail "$1: no dialog appeared (the search ended with status $status; the program $host_said)"
  fi
  local said
  # A Windows program ends its lines with CR LF.
  said=$(tr -d '\r' <"$work/$1-dialog.out")
  # shellcheck disable=SC2034 # for the test that called it
  dialog_title=$(sed -n 's/^title: //p' <<<"$said")
  # shellcheck disable=SC2034
  dialog_text=$(sed -n '/^text: /,$p' <<<"$said" | sed '1s/^text: //')
}

# The stand-in runtime's record ($calls) as the tests beside it read it, and how they raise
# its cases and close the program start_host started.
said() { grep -qxF -- "$1" "$calls"; }
expect() { said "$1" || fail "the layer never did: $1"; }
host_ended() { ! kill -0 "$host_pid" 2>/dev/null; }
# Sets host_said to what became of the program start_host or a test started as $host_pid,
# for a failure's words: "running", or "ended with status N" (0 without a window of its own
# is a later launch that handed over to a program already running in the prefix). Not in a
# $(...): only this shell may wait for the program.
read_host_state() {
  # shellcheck disable=SC2034 # for the test that called it
  host_said=running
  kill -0 "${host_pid:-}" 2>/dev/null && return 0
  local status=0
  wait "$host_pid" 2>/dev/null || status=$?
  # shellcheck disable=SC2034
  host_said="ended with status $status"
}
# -s: the host's output file may not exist yet when first looked at.
answered() { grep -qs '^response ' "$calls"; }
# start_served <program> [runtime mode]: start_host of <program>, copied into $work/app/
# beside the stand-in, once the stand-in has had its first request answered.
start_served() {
  start_host "$work/app/$(basename "$1")" "${2:-}"
  eventually 60 answered || fail "the first request was never answered: $(cat "$calls")"
}
# Every reference returned, every handler removed, no message loop inside a handler, no
# method the stand-in lacks called, and nothing it refused.
ended_clean() {
  said 'at exit: every reference returned and every handler removed' ||
    fail "not everything was released at the end: $(grep -E '^(unbalanced|never removed|removed an unknown)' "$calls" | tr '\n' ';')"
  ! grep -qE '^(a message loop ran inside|unimplemented |failure: )' "$calls" ||
    fail "$(grep -E '^(a message loop ran inside|unimplemented |failure: )' "$calls" | tr '\n' ';')"
}
close_app() {
  "$WINE_RUN" "$WINEPREFIX" "$WINDOW_PROBE" "$IDENTIFIER" close </dev/null >/dev/null ||
    fail "the window probe could not close the window"
  eventually 60 host_ended || fail "the program still runs after its window was closed"
  wait "$host_pid" || fail "closed: status $?, expected 0"
}
# raise_cases <table>: each line "<case> => <the layer's answer>", raised in order by the
# stand-in (WEBVIEW_DRIVER) from $work/cases.txt, each answer read from this raise's own
# lines (a case may come back in a later table).
raise_cases() {
  awk -F ' => ' '{ print $1 }' <<<"$1" >"$work/cases.txt"
  local status=0 line
  raise_listed_cases || status=$?
  ((status != 2)) || fail "the driver found no stand-in runtime: $driver_said"
  ((status == 0)) || fail "the stand-in did not raise every case: $(grep '^answer ' "$calls" | tail -n 1)"
  while IFS= read -r line; do
    grep -qxF -- "answer $line" <<<"$raised" ||
      fail "expected: $line; the layer: $(grep -F "answer ${line%% => *} =>" <<<"$raised")"
  done <<<"$1"
}
