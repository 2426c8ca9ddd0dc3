#!/usr/bin/env bash
# On a machine without the WebView2 runtime (wine has none), the shipped orvalune.exe shows
# the dialog titled "Error" that says so and where to get the runtime, and once the user
# has pressed its button ends with status 101 after one line on stderr.
#
# Environment: ORVALUNE_EXE (the shipped executable, WebView2Loader.dll beside it),
# DISMISS_DIALOG (dismiss-dialog.exe), WINE_RUN and WINE_PREFIX.
set -euo pipefail

test_name=$(basename "$0" .sh)
work=$(mktemp -d)
started=()
cleanup() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL $test_name: $*"
  local log
  for log in "$work"/*.out "$work"/*.err; do
    [ -s "$log" ] && { echo "--- $(basename "$log")"; cat "$log"; }
  done
  exit 1
}

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
started+=($!)
number=""
for _ in $(seq 100); do
  [ -s "$work/display" ] && read -r number <"$work/display" && break
  sleep 0.1
done
[ -n "$number" ] || fail "Xvfb did not start"
export DISPLAY=":$number"

"$WINE_RUN" "$WINE_PREFIX" "$ORVALUNE_EXE" </dev/null >"$work/host.out" 2>"$work/host.err" &
host=$!
started+=("$host")
"$WINE_RUN" "$WINE_PREFIX" "$DISMISS_DIALOG" 60 </dev/null >"$work/dialog.out" 2>"$work/dialog.err" ||
  fail "no dialog appeared"
status=0
for _ in $(seq 300); do
  kill -0 "$host" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$host" 2>/dev/null && fail "orvalune.exe still runs after the dialog was dismissed"
wait "$host" || status=$?

dialog=$(tr -d '\r' <"$work/dialog.out")
title=$(sed -n 's/^title: //p' <<<"$dialog")
text=$(sed -n '/^text: /,$p' <<<"$dialog" | sed '1s/^text: //')
echo "dialog title: $title"
echo "dialog text:"
while IFS= read -r line; do echo "  | $line"; done <<<"$text"
echo "exit status: $status"
echo "stderr: $(cat "$work/host.err")"

[ "$title" = "Error" ] || fail "the dialog is titled '$title', not 'Error'"
head -n 1 <<<"$text" | grep -qxF "Could not find the WebView2 Runtime." ||
  fail "the dialog does not open with 'Could not find the WebView2 Runtime.'"
grep -qF "https://developer.microsoft.com/microsoft-edge/webview2/" <<<"$text" ||
  fail "the dialog gives no link to the runtime's download page"
grep -qiF "installed for another user account only" <<<"$text" ||
  fail "the dialog does not say the runtime may be installed for another user only"
((status == 101)) || fail "status $status, expected 101"
if [ "$(wc -l <"$work/host.err")" -ne 1 ] || ! grep -q '^Failed to setup app: ' "$work/host.err"; then
  fail "stderr is not one line 'Failed to setup app: …'"
fi
echo "PASS $test_name: the missing-runtime dialog, then status 101 with one line"
