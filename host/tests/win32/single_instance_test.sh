#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# One program, one window: the shipped orvalune.exe, beside the stand-in runtime
# (fake_webview2_loader.cpp), started while it runs with its window minimised, ends with
# status 0 without a second window or a call into the web view's runtime, and the first
# window comes back and to the front (the stand-in records the page given the keyboard
# after the restore), its page told nothing of it (the board lists no event). A first
# instance that does not answer (its window never reads its messages), or a name taken by
# another program (instance_holder.cpp), lets the launch start as if alone. What only
# Windows itself shows (the foreground given over from the second launch) is left to the
# Windows CI job.
#
# Environment: ORVALUNE, FAKE_LOADER, WEBVIEW_DRIVER, WINDOW_PROBE, INSTANCE_HOLDER,
# IDENTIFIER (the window class), WINE_RUN and WINEPREFIX.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

probe() { "$WINE_RUN" "$WINEPREFIX" "$WINDOW_PROBE" "$IDENTIFIER" "$@" </dev/null | tr -d '\r'; }
drive() { "$WINE_RUN" "$WINEPREFIX" "$WEBVIEW_DRIVER" "$IDENTIFIER" "$1" </dev/null; }
value() { sed -n "s/^$1=//p" <<<"$description"; }
focus_moves() { grep -c '^focus moved into the page' "$calls" || true; }
answered() { grep -qs '^response ' "$calls"; }
host_ended() { ! kill -0 "$host_pid" 2>/dev/null; }
program=$work/app/$(basename "$ORVALUNE")

start_desktop
mkdir "$work/app"
cp "$ORVALUNE" "$FAKE_LOADER" "$work/app/"

# close_program <case>: closes the window as its close button does; status 0 expected.
close_program() {
  probe close >/dev/null || fail "$1: the window probe could not close the window"
  eventually 30 host_ended || fail "$1: the program still runs after its window was closed"
  local status=0
  wait "$host_pid" || status=$?
  ((status == 0)) || fail "$1: closed with status $status"
}

start_host "$program"
eventually 60 answered || fail "the first instance never answered its first request"
# The first answer can come before wine has the window where the driver finds it by its
# class: asked again until the window is found and minimised.
minimised() { drive minimize && [ "$(probe describe | sed -n 's/^minimized=//p')" = 1 ]; }
eventually 60 minimised || fail "the driver could not minimise the window: $(probe describe)"
description=$(probe describe)
[ "$(value minimized)" = 1 ] || fail "the window is not minimised: $description"
moves=$(focus_moves)

status=0
timeout 60 "$WINE_RUN" "$WINEPREFIX" "$program" </dev/null >"$work/second.out" 2>"$work/second.err" ||
  status=$?
((status == 0)) || fail "the second launch ended with status $status: $(cat "$work/second.err")"
[ ! -s "$work/second.out" ] || fail "the second launch called the runtime: $(head -5 "$work/second.out")"
[ ! -s "$work/second.err" ] || fail "the second launch wrote to stderr: $(cat "$work/second.err")"

moved_again() { (($(focus_moves) > moves)); }
eventually 20 moved_again || fail "the first instance did not give the page the keyboard again"
description=$(probe describe)
expect_values "$description" "windows|1" "minimized|0" "foreground|1"
host_ended && fail "the first instance ended"
# The board lists no event: its page hears nothing of the launch (nor of anything else).
! grep -q '^posted ' "$calls" || fail "the board's page was sent: $(grep '^posted ' "$calls" | tr '\n' ';')"
close_program "first instance"

# how the name is held | what that stands for
holders=(
  "hung|a first instance that does not answer"
  "name|a name taken by another program"
)
for holder in "${holders[@]}"; do
  IFS='|' read -r how name <<<"$holder"
  "$WINE_RUN" "$WINEPREFIX" "$INSTANCE_HOLDER" "$IDENTIFIER" "$how" </dev/null \
    >"$work/holder.out" 2>"$work/holder.err" &
  holder_pid=$!
  started+=("$holder_pid")
  holding() { grep -q holding "$work/holder.out"; }
  eventually 60 holding || fail "$name: the holder did not start: $(cat "$work/holder.err")"
  start_host "$program"
  eventually 60 answered || fail "$name: the launch did not start: $(cat "$work/host.err")"
  description=$(probe describe)
  expect_values "$description" "windows|1"
  close_program "$name"
  kill "$holder_pid"
  wait "$holder_pid" 2>/dev/null || true
done

pass "a second launch ended with 0, untouched by the runtime, and brought the minimised window back to the front; ${#holders[@]} holders that do not answer let the launch start"
