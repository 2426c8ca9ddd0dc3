#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# On a machine without the WebView2 runtime (wine has none), the shipped orvalune.exe shows
# the dialog titled "Error" that says so and where to get the runtime, and once the user
# has pressed its button ends with status 101 after one line on the error stream. Without
# the loader DLL beside it (a broken installation) it shows no dialog and says which file
# is missing, in one line.
#
# Environment: ORVALUNE (the shipped executable, WebView2Loader.dll beside it),
# DISMISS_DIALOG (dismiss-dialog.exe), WINE_RUN and WINEPREFIX.
# shellcheck source=../window/lib.sh
. "$(dirname "$0")/../window/lib.sh"

start_display
"$WINE_RUN" "$WINEPREFIX" "$ORVALUNE" </dev/null >"$work/host.out" 2>"$work/host.err" &
host_pid=$!
started+=("$host_pid")
"$WINE_RUN" "$WINEPREFIX" "$DISMISS_DIALOG" 60 </dev/null >"$work/dialog.out" 2>"$work/dialog.err" ||
  fail "no dialog appeared"
host_ended() { ! kill -0 "$host_pid" 2>/dev/null; }
eventually 30 host_ended || fail "orvalune.exe still runs after the dialog was dismissed"
status=0
wait "$host_pid" || status=$?

# A Windows program ends its lines with CR LF.
dialog=$(tr -d '\r' <"$work/dialog.out")
title=$(sed -n 's/^title: //p' <<<"$dialog")
text=$(sed -n '/^text: /,$p' <<<"$dialog" | sed '1s/^text: //')
mapfile -t errors < <(tr -d '\r' <"$work/host.err")
echo "dialog title: $title"
echo "dialog text:"
while IFS= read -r line; do echo "  | $line"; done <<<"$text"
echo "exit status: $status"
echo "stderr: ${errors[*]}"

[ "$title" = "Error" ] || fail "the dialog is titled '$title', not 'Error'"
[ "$(head -n 1 <<<"$text")" = "Could not find the WebView2 Runtime." ] ||
  fail "the dialog does not open with 'Could not find the WebView2 Runtime.'"
grep -qF "https://developer.microsoft.com/microsoft-edge/webview2/" <<<"$text" ||
  fail "the dialog gives no link to the runtime's download page"
grep -qF "installed for another user account only" <<<"$text" ||
  fail "the dialog does not say the runtime may be installed for another user only"
((status == 101)) || fail "status $status, expected 101"
if ((${#errors[@]} != 1)) || [[ ${errors[0]} != "Failed to setup app: "* ]]; then
  fail "stderr is not one line 'Failed to setup app: …': $(cat "$work/host.err")"
fi

# The executable alone, in a folder without WebView2Loader.dll.
mkdir "$work/alone"
cp "$ORVALUNE" "$work/alone/"
status=0
timeout 60 "$WINE_RUN" "$WINEPREFIX" "$work/alone/$(basename "$ORVALUNE")" </dev/null \
  >"$work/alone.out" 2>"$work/alone.err" || status=$?
mapfile -t errors < <(tr -d '\r' <"$work/alone.err")
echo "without the loader: status $status, stderr: ${errors[*]}"
((status == 101)) || fail "without the loader: status $status, expected 101"
if ((${#errors[@]} != 1)) || [[ ${errors[0]} != "Failed to setup app: cannot load "*WebView2Loader.dll* ]]; then
  fail "without the loader: stderr is not one line naming WebView2Loader.dll: $(cat "$work/alone.err")"
fi

pass "the missing-runtime dialog, then status 101 with one line; without the loader, one line and 101"
