#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The shipped orvalune.exe against a stand-in runtime (fake_webview2_loader.cpp, copied
# beside it as WebView2Loader.dll), which prints every call the web view layer makes: the
# environment in the per-user data folder with no browser arguments, the settings, the
# background, a filter of every request and its handler, the first address, the answer
# to the first request, the keyboard moved into the page at start, on coming back to the
# front and after a restore, the web view following resize and minimise/restore, and the
# end of the program when the browser process fails or its window is closed, each time with
# every reference on the runtime's objects returned and every handler removed.
#
# Environment: ORVALUNE, FAKE_LOADER, WEBVIEW_DRIVER, WINDOW_PROBE, DISMISS_DIALOG,
# IDENTIFIER (the window class), PRODUCT_NAME, WINDOW_TITLE, WINE_RUN, WINEPREFIX and
# POLICY_FILE (the configured policy, written by the Linux build).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

readonly origin='http://orvalune.localhost'
said() { grep -qxF -- "$1" "$calls"; }
expect() { said "$1" || fail "the layer never did: $1"; }
last_visible() { grep '^visible ' "$calls" | tail -n 1; }
probe() { "$WINE_RUN" "$WINEPREFIX" "$WINDOW_PROBE" "$IDENTIFIER" "$@" </dev/null | tr -d '\r'; }
drive() { "$WINE_RUN" "$WINEPREFIX" "$WEBVIEW_DRIVER" "$IDENTIFIER" "$1" </dev/null; }

focus_moves() { grep -c '^focus moved into the page' "$calls" || true; }
# The stand-in's report when the process ends, and no handler that ran a message loop.
ended_clean() {
  said 'at exit: every reference returned and every handler removed' ||
    fail "not everything was released at the end: $(grep -E '^(unbalanced|never removed|removed an unknown)' "$calls" | tr '\n' ';')"
  ! grep -q '^a message loop ran inside' "$calls" || fail "$(grep '^a message loop ran inside' "$calls")"
}
host_ended() { ! kill -0 "$host_pid" 2>/dev/null; }
start_app() {
  # The last run's record goes first, or its answers would pass for this run's.
  rm -f "$calls"
  "$WINE_RUN" "$WINEPREFIX" "$work/app/$(basename "$ORVALUNE")" </dev/null >"$calls" 2>"$work/host.err" &
  host_pid=$!
  started+=("$host_pid")
}

# Wine's desktop first: starting beside the window, it could take the keyboard from it.
start_desktop
mkdir "$work/app"
cp "$ORVALUNE" "$FAKE_LOADER" "$work/app/"
start_app

answered() { grep -qs '^response ' "$calls"; }
eventually 60 answered || fail "the first request was never answered"

# Set up as the configuration asks, with no bridge to the host (the lockdown test checks
# the whole of the settings).
environment=$(grep '^environment ' "$calls")
[[ $environment == "environment browser folder (null), data folder "*"\\AppData\\Local\\$IDENTIFIER, options (null)" ]] ||
  fail "the environment is not created in %LOCALAPPDATA%\\$IDENTIFIER without options: $environment"
expect "controller in the window \"$WINDOW_TITLE\""
expect 'background 255 20 19 15'
for setting in 'IsScriptEnabled 1' 'AreHostObjectsAllowed 0' 'IsWebMessageEnabled 0' \
  'AreDevToolsEnabled 0' 'IsZoomControlEnabled 0'; do
  expect "setting $setting"
done
# Every request, of the page and of its workers, reaches the layer's handler.
expect "filter * context 0 source kinds 0xffffffff"
expect 'setting IsReputationCheckingRequired 0'
expect 'handler WebResourceRequested'
expect 'handler ProcessFailed'
expect 'handler NewWindowRequested'
expect "navigate $origin/index.html"

response=$(grep '^response ' "$calls")
[[ $response == "response 200 OK | Access-Control-Allow-Origin: $origin | Content-Type: text/html | Content-Security-Policy: "* ]] ||
  fail "the first document's answer: $response"
# The policy sent is the configured one with the script's digest added to its script-src.
policy=$(<"$POLICY_FILE") || fail "no configured policy: build the Linux host first (make build)"
sent=${response#*' | Content-Security-Policy: '}
sent=${sent%% | *}
digest="'sha256-[A-Za-z0-9+/]{43}='"
[[ $sent =~ (^|; )script-src\ [^\;]*$digest ]] || fail "the policy sent names no digest in its script-src: $sent"
[ "$(grep -oE "$digest" <<<"$sent" | wc -l)" = 1 ] || fail "the policy sent names more than the script's digest: $sent"
[ "$(sed -E "s| $digest||" <<<"$sent")" = "$policy" ] ||
  fail "the policy sent is not the configured one ($policy): $sent"
[[ $response == *"completed on the window's thread: yes" ]] || fail "answered off the window's thread: $response"

# The window opened in front, so the page has the keyboard from the start; and again each
# time the window comes back to the front.
(($(focus_moves) >= 1)) || fail "the keyboard never went into the page at start"
moves=$(focus_moves)
drive switch-back || fail "the driver could not switch to another window and back"
moved_again() { (($(focus_moves) > moves)); }
eventually 60 moved_again || fail "the keyboard did not go back into the page when the window came back to the front"

# The web view fills the client area and follows it.
client=$(probe describe | sed -n 's/^client=//p')
[ -n "$client" ] || fail "the window probe found no window"
expect "bounds 0 0 ${client%x*} ${client#*x}"
[ "$(last_visible)" = 'visible 1' ] || fail "the web view is not shown: $(last_visible)"
# A little smaller than at the start: above the minimum size and on the screen at any DPI.
width=$((${client%x*} - 100)) height=$((${client#*x} - 100))
resized_client=$(probe resize "$width" "$height" | sed -n 's/^client=//p')
[ "$resized_client" = "${width}x$height" ] || fail "the window probe could not resize the window: $resized_client"
resized() { said "bounds 0 0 $width $height"; }
eventually 60 resized || fail "the web view did not follow the resize: $(grep '^bounds' "$calls" | tail -n 1)"
drive minimize
hidden() { [ "$(last_visible)" = 'visible 0' ]; }
eventually 60 hidden || fail "the web view stays visible while the window is minimised"
moves=$(focus_moves)
drive restore
shown() { [ "$(last_visible)" = 'visible 1' ]; }
eventually 60 shown || fail "the web view stays hidden after the window is restored"
eventually 60 moved_again || fail "the keyboard did not go back into the page after a restore"

# The browser process fails: the program ends with one line and status 101, once its
# dialog (webview2.failures reads it) is closed.
drive fail-browser
close_dialog "browser process failed"
eventually 60 host_ended || fail "the program still runs after its browser process failed"
status=0
wait "$host_pid" || status=$?
mapfile -t errors < <(tr -d '\r' <"$work/host.err")
((status == 101)) || fail "browser process failed: status $status, expected 101"
if ((${#errors[@]} != 1)) || [ "${errors[0]}" != "error while running $PRODUCT_NAME: the web view's browser process ended" ]; then
  fail "browser process failed: stderr is not the one expected line: $(cat "$work/host.err")"
fi

! grep -q '^unimplemented ' "$calls" ||
  fail "the layer called what it has no business calling: $(grep '^unimplemented ' "$calls")"
ended_clean
echo "--- the stand-in runtime's record"
cat "$calls"

# Closed as the user closes it: status 0, and the same clean end.
start_app
eventually 60 answered || fail "the first request was never answered on the second start"
probe close >/dev/null || fail "the window probe could not close the window"
eventually 60 host_ended || fail "the program still runs after its window was closed"
status=0
wait "$host_pid" || status=$?
((status == 0)) || fail "closed: status $status, expected 0"
ended_clean
pass "set up, served, gave the page the keyboard, followed the window, ended with 101 when the browser process failed and with 0 when closed, each time tidily"
