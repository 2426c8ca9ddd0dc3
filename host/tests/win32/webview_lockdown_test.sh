#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The shipped orvalune.exe against the stand-in runtime (fake_webview2_loader.cpp), which
# raises the events of a table of cases and prints the layer's answer to each: the page's
# own navigations go on, every other is cancelled, and the addresses the user asked for
# (http, https, mailto) reach url-handler.exe, registered in the prefix as their handler,
# and no other does; no second window opens; every permission is denied without a prompt;
# the context menu keeps editing entries only, or does not open; a drop, which the
# runtime raises as a new window the user asked for, opens none; every request of another
# origin, the page's or a worker's, is answered with a 403 at once. The user's story: with
# a task completed (a marker in the pretend page), a right-click, F5, Ctrl+R, Alt+Left,
# Ctrl+P and a dropped file leave that page showing. The settings of a program's window
# are recorded, and a runtime too old for ICoreWebView2Settings3, ICoreWebView2_11 and
# ICoreWebView2_22 still starts, with what it allows: there the browser's keys are caught
# as they arrive, and editing keys still reach the page.
#
# Environment: ORVALUNE, FAKE_LOADER, WEBVIEW_DRIVER, URL_HANDLER, WINDOW_PROBE, IDENTIFIER,
# WINE_RUN and WINEPREFIX.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

readonly origin='http://orvalune.localhost'
run() { "$WINE_RUN" "$WINEPREFIX" "$@" </dev/null; }

# The system's handlers of http, https and mailto in the prefix: url-handler.exe, which
# writes down what it is given. Wine's ShellExecute reads them from HKLM's classes alone
# (not from HKCU's, as Windows would first), so those of the prefix are saved and put back
# at the end, whatever happens.
readonly schemes=(http https mailto)
mkdir "$work/handler" "$work/app" "$work/saved"
cp "$URL_HANDLER" "$work/handler/"
handler=$(in_windows "$work/handler/$(basename "$URL_HANDLER")")
classes='HKLM\Software\Classes'
unregister() {
  local scheme
  for scheme in "${schemes[@]}"; do
    run reg delete "$classes\\$scheme" /f >/dev/null 2>&1 || true
    if [ -f "$work/saved/$scheme.reg" ]; then
      run reg import "$(in_windows "$work/saved/$scheme.reg")" >/dev/null 2>&1 ||
        echo "could not put the prefix's handler for $scheme back" >&2
    fi
  done
}
trap 'unregister; cleanup' EXIT
for scheme in "${schemes[@]}"; do
  run reg export "$classes\\$scheme" "$(in_windows "$work/saved/$scheme.reg")" /y >/dev/null 2>&1 ||
    rm -f "$work/saved/$scheme.reg"
  run reg delete "$classes\\$scheme" /f >/dev/null 2>&1 || true
  if ! run reg add "$classes\\$scheme" /v 'URL Protocol' /d '' /f >/dev/null ||
    ! run reg add "$classes\\$scheme\shell\open\command" /ve /d "\"$handler\" \"%1\"" /f >/dev/null; then
    fail "could not register the test handler for $scheme"
  fi
done

start_desktop
cp "$ORVALUNE" "$FAKE_LOADER" "$work/app/"

start_served "$ORVALUNE"
for setting in 'IsScriptEnabled 1' 'AreHostObjectsAllowed 0' 'IsWebMessageEnabled 0' \
  'AreDevToolsEnabled 0' 'IsZoomControlEnabled 0' 'IsStatusBarEnabled 0' \
  'AreBrowserAcceleratorKeysEnabled 0' 'IsGeneralAutofillEnabled 0' \
  'IsPasswordAutosaveEnabled 0' 'IsPinchZoomEnabled 0' 'IsSwipeNavigationEnabled 0' \
  'IsReputationCheckingRequired 0'; do
  expect "setting $setting"
done
(($(grep -c '^setting ' "$calls") == 12)) || fail "other settings: $(grep '^setting ' "$calls" | tr '\n' ';')"
for event in NavigationStarting FrameNavigationStarting NewWindowRequested PermissionRequested \
  ContextMenuRequested; do
  expect "handler $event"
done
! said 'handler AcceleratorKeyPressed' || fail "the keys are caught although the runtime's setting turns them off"
# The board lists no command: nothing listens to the page, which has no way to the host.
for event in WebMessageReceived ContentLoading FrameCreated; do
  ! said "handler $event" || fail "a $event handler in a program without commands"
done
# Nor does the delivered program carry the test build's switch for its dialogs.
! strings -el "$ORVALUNE" | grep -q ORVALUNE_PROBE_DIALOG_FILE ||
  fail "the delivered program reads ORVALUNE_PROBE_DIALOG_FILE, the test build's switch"

raise_cases "navigation script new $origin/index.html#quadro => went on
navigation script reload $origin/index.html => went on
frame script $origin/quadro.html => went on
navigation user new https://example.com/docs => cancelled
navigation user new mailto:equipe@example.com => cancelled
navigation script new https://example.com/tracker => cancelled
navigation user new file:///C:/Users/ana/notas.txt => cancelled
navigation user new data:text/html,oi => cancelled
navigation user new javascript:alert(1) => cancelled
navigation user new ftp://example.com/arquivo => cancelled
navigation user new https://ana:senha@example.com/ => cancelled
navigation user history $origin/index.html => cancelled
frame user https://example.com/anuncio => cancelled
new-window user https://example.org/ajuda => handled
new-window script https://example.org/janela => handled
new-window user $origin/index.html => handled
permission camera => denied
permission microphone => denied
permission geolocation => denied
permission notifications => denied
permission clipboard-read => denied
permission midi-sysex => denied
permission window-management => denied
permission persistent-storage => denied
permission unknown => denied
menu back,forward,reload,-,saveAs,print,share,-,inspectElement => no menu
menu emoji,-,undo,redo,-,cut,copy,paste,pasteAndMatchStyle,selectAll,-,inspectElement => menu emoji,-,undo,redo,-,cut,copy,paste,pasteAndMatchStyle,selectAll
menu spellCheck,-,cut,copy,paste,-,writingDirection => menu spellCheck,-,cut,copy,paste
menu openLinkInNewWindow,saveLinkAs,copyLinkLocation,-,inspectElement => menu copyLinkLocation
menu -,-,print,-,copy,-,-,webCapture,selectAll,- => menu copy,-,selectAll
menu undo,-,cut,copy,paste,pasteAsPlainText,delete,-,selectAll => menu undo,-,cut,copy,paste,-,selectAll
drop https://example.net/arrastado => handled
drop file:///C:/Users/ana/Documentos/plano.txt => handled
call top $origin/index.html string {\"v\":1,\"id\":1,\"cmd\":\"app.info\",\"args\":{}} => web messages are off"

# Nothing the page or its workers ask of another origin leaves the program: a 403 at once,
# the IPC origin the policy names included; the origin's own requests are served.
raise_cases "request document $origin/index.html => 200 OK
request shared-worker $origin/assets/worker.js => 200 OK
request service-worker $origin/sw.js => 200 OK
request document https://example.com/pixel.gif => 403 Forbidden, empty, at once
request shared-worker https://example.com/importado.js => 403 Forbidden, empty, at once
request service-worker https://example.com/dados => 403 Forbidden, empty, at once
request document http://ipc.localhost/comando => 403 Forbidden, empty, at once
request service-worker http://ipc.localhost/comando => 403 Forbidden, empty, at once
request document http://orvalune.localhost.example/ => 403 Forbidden, empty, at once
request document http://127.0.0.1/ => 403 Forbidden, empty, at once"

# Only what the user asked for reaches the system, each address once.
# A dropped web address comes as a click on a link to a new window does, and goes the same
# way (lockdown.cpp says why); a dropped file goes nowhere.
expected_out=$'https://example.com/docs\nmailto:equipe@example.com\nhttps://example.com/anuncio\nhttps://example.org/ajuda\nhttps://example.net/arrastado'
# A Windows program ends its lines with CR LF.
# Each handler writes a file of its own (url_handler.cpp).
handed_out() { cat "$work"/handler/handed-out-*.txt 2>/dev/null | tr -d '\r' | sort; }
all_handed_out() { [ "$(handed_out)" = "$(sort <<<"$expected_out")" ]; }
eventually 60 all_handed_out || fail "handed out: $(handed_out | tr '\n' ' '), expected: ${expected_out//$'\n'/ }"

# The user's story: a task completed, then everything that used to throw it away.
raise_cases "mark => marked
menu back,forward,reload,-,saveAs,print,share,-,inspectElement => no menu
key F5 => nothing
key Ctrl+R => nothing
key Alt+Left => nothing
key Ctrl+P => nothing
key Ctrl+C => reaches the page
drop file:///C:/Users/ana/Documentos/plano.txt => handled
page => the marked page shows"
close_app
ended_clean
echo "--- the stand-in runtime's answers"
grep '^answer ' "$calls"

# A runtime from before the newer interfaces: the window starts with the settings it has,
# with no way to trim the menu shows none, and with no switch for the browser's keys
# catches them as they arrive.
start_served "$ORVALUNE" old
for setting in 'IsScriptEnabled 1' 'AreHostObjectsAllowed 0' 'IsWebMessageEnabled 0' \
  'AreDevToolsEnabled 0' 'IsZoomControlEnabled 0' 'IsStatusBarEnabled 0' \
  'AreDefaultContextMenusEnabled 0'; do
  expect "setting $setting"
done
(($(grep -c '^setting ' "$calls") == 7)) || fail "old runtime, other settings: $(grep '^setting ' "$calls" | tr '\n' ';')"
! said 'handler ContextMenuRequested' || fail "a ContextMenuRequested handler on a runtime without it"
# Without ICoreWebView2_22 the one registration there is covers the page, not its workers.
expect 'filter * context 0'
expect 'handler AcceleratorKeyPressed'
raise_cases "navigation script new $origin/index.html#quadro => went on
mark => marked
navigation script new https://example.com/tracker => cancelled
drop file:///C:/Users/ana/Documentos/plano.txt => handled
menu back,forward,reload,-,cut,copy => no menu
permission camera => denied
key F5 => nothing
key Ctrl+R => nothing
key Ctrl+Shift+R => nothing
key Ctrl+F5 => nothing
key BrowserRefresh => nothing
key Alt+Left => nothing
key Alt+Right => nothing
key BrowserBack => nothing
key Ctrl+P => nothing
key Ctrl+F => nothing
key F3 => nothing
key Ctrl+S => nothing
key Ctrl+U => nothing
key F12 => nothing
key Ctrl+Shift+I => nothing
key Ctrl+C => reaches the page
key Ctrl+V => reaches the page
key Ctrl+X => reaches the page
key Ctrl+Z => reaches the page
key Ctrl+Shift+Z => reaches the page
key Ctrl+Y => reaches the page
key Ctrl+A => reaches the page
key Ctrl+Left => reaches the page
key Left => reaches the page
key Home => reaches the page
key F2 => reaches the page
request document https://example.com/pixel.gif => 403 Forbidden, empty, at once
request shared-worker https://example.com/importado.js => goes to the network
page => the marked page shows"
close_app
ended_clean
pass "navigations, new windows, permissions and menus answered by the policy, the user's addresses handed to the system, the page kept through keys, menu and a dropped file; an old runtime starts and its browser keys are caught"
