#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# On a machine without the WebView2 runtime (wine has none), the shipped orvalune.exe shows
# the dialog titled "Error" that says so and where to get the runtime, and once the user
# has pressed its button ends with status 101 after one line on the error stream, without
# a second dialog (which would keep it running). When the runtime is found missing only inside the environment's
# completion handler (the stand-in loader, FAKE_WEBVIEW2_RUNTIME=missing), the same dialog
# is shown once that handler has returned, never inside it, and the end is the same.
#
# Environment: ORVALUNE (the shipped executable, WebView2Loader.dll beside it),
# DISMISS_DIALOG (dismiss-dialog.exe), FAKE_LOADER (the stand-in WebView2Loader.dll),
# WINE_RUN and WINEPREFIX.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

host_ended() { ! kill -0 "$host_pid" 2>/dev/null; }

# check_missing_runtime <executable> <name>: runs it, reads and dismisses its dialog, and
# fails unless both and the end are as the user must see them. Sets errors to its stderr.
check_missing_runtime() {
  "$WINE_RUN" "$WINEPREFIX" "$1" </dev/null >"$work/$2.out" 2>"$work/$2.err" &
  host_pid=$!
  started+=("$host_pid")
  close_dialog "$2"
  eventually 60 host_ended || fail "$2: $(basename "$1") still runs after the dialog was dismissed"
  local status=0 title=$dialog_title text=$dialog_text line
  wait "$host_pid" || status=$?

  mapfile -t errors < <(tr -d '\r' <"$work/$2.err")
  echo "$2: dialog title: $title"
  echo "$2: dialog text:"
  while IFS= read -r line; do echo "  | $line"; done <<<"$text"
  echo "$2: exit status: $status"
  echo "$2: stderr: ${errors[*]}"

  [ "$title" = "Error" ] || fail "$2: the dialog is titled '$title', not 'Error'"
  [ "$(head -n 1 <<<"$text")" = "Could not find the WebView2 Runtime." ] ||
    fail "$2: the dialog does not open with 'Could not find the WebView2 Runtime.'"
  grep -qF "https://developer.microsoft.com/microsoft-edge/webview2/" <<<"$text" ||
    fail "$2: the dialog gives no link to the runtime's download page"
  grep -qF "installed for another user account only" <<<"$text" ||
    fail "$2: the dialog does not say the runtime may be installed for another user only"
  ((status == 101)) || fail "$2: status $status, expected 101"
  if ((${#errors[@]} != 1)) || [[ ${errors[0]} != "Failed to setup app: "* ]]; then
    fail "$2: stderr is not one line 'Failed to setup app: …': $(cat "$work/$2.err")"
  fi
}

start_display
check_missing_runtime "$ORVALUNE" host

# Found missing inside the completion handler: the stand-in sees whether the dialog's
# message loop ran inside the handler, and whether everything was released at the end.
mkdir "$work/late"
cp "$ORVALUNE" "$FAKE_LOADER" "$work/late/"
export FAKE_WEBVIEW2_RUNTIME=missing
check_missing_runtime "$work/late/$(basename "$ORVALUNE")" late
unset FAKE_WEBVIEW2_RUNTIME
calls=$(tr -d '\r' <"$work/late.out")
! grep -q '^a message loop ran inside' <<<"$calls" ||
  fail "late: $(grep '^a message loop ran inside' <<<"$calls")"
grep -qxF 'at exit: every reference returned and every handler removed' <<<"$calls" ||
  fail "late: not everything was released at the end: $(grep -E '^(unbalanced|never removed)' <<<"$calls")"
[[ ${errors[0]} == "Failed to setup app: could not find the WebView2 Runtime: "* ]] ||
  fail "late: the line is not the missing runtime's: ${errors[0]}"

pass "the missing-runtime dialog, then status 101 with one line, also when found missing inside the completion handler (the dialog after it)"
