#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Every failure of the web view that ends the shipped orvalune.exe is shown to the user,
# who reads no error stream: a dialog titled "Error" names the product and gives the one
# line also written on the error stream, shown once the runtime's handler has returned
# (the stand-in sees whether a message loop ran inside one), and the program ends with
# status 101 once the user has closed it. The cases, from a table: the page's process
# ends or hangs and the browser process ends (ProcessFailed), the runtime refuses the
# environment or the controller, and WebView2Loader.dll is missing beside the executable
# (a broken installation). The failures of helper processes that the runtime restarts by
# itself (ProcessFailed of every other kind) leave the program running, page and all.
#
# Environment: ORVALUNE, FAKE_LOADER, DISMISS_DIALOG, WEBVIEW_DRIVER, WINDOW_PROBE,
# IDENTIFIER, PRODUCT_NAME, WINE_RUN and WINEPREFIX.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

run() { "$WINE_RUN" "$WINEPREFIX" "$@" </dev/null; }
said() { grep -qxF -- "$1" "$calls"; }
host_ended() { ! kill -0 "$host_pid" 2>/dev/null; }
answered() { grep -qs '^response ' "$calls"; }

# start_app <folder> [runtime mode]: the program in that folder.
start_app() { start_host "$1/$(basename "$ORVALUNE")" "${2:-}"; }
raise() {
  printf '%s\n' "$@" >"$work/cases.txt"
  local status=0
  raise_listed_cases || status=$?
  ((status != 2)) || fail "$case: the driver found no stand-in runtime: $driver_said"
  ((status == 0)) || fail "$case: the stand-in did not raise every case: $(cat "$calls")"
}
ended_clean() {
  said 'at exit: every reference returned and every handler removed' ||
    fail "$case: not everything was released at the end: $(grep -E '^(unbalanced|never removed)' "$calls" | tr '\n' ';')"
  ! grep -qE '^(a message loop ran inside|unimplemented |failure: )' "$calls" ||
    fail "$case: $(grep -E '^(a message loop ran inside|unimplemented |failure: )' "$calls" | tr '\n' ';')"
}

mkdir "$work/app" "$work/alone"
cp "$ORVALUNE" "$FAKE_LOADER" "$work/app/"
cp "$ORVALUNE" "$work/alone/"
start_desktop

# Each row: the case; the folder the program runs from; the stand-in's mode; the
# ProcessFailed kind raised once the page is served (none: nothing raised); the line on
# the error stream, whose end is the system's description of a code, matched as a glob.
rows=(
  "browser process ended|app||browser-exited|error while running $PRODUCT_NAME: the web view's browser process ended"
  "page process ended|app||render-exited|error while running $PRODUCT_NAME: the web view's page process ended"
  "page hangs|app||render-unresponsive|error while running $PRODUCT_NAME: the web view's page stopped responding"
  "environment refused|app|refuses-environment|none|Failed to setup app: cannot create the web view's environment: *0x80070005)"
  "controller refused|app|refuses-controller|none|Failed to setup app: cannot create the web view: *0x8007139f)"
  "loader missing|alone||none|Failed to setup app: cannot load *WebView2Loader.dll: *"
)
for row in "${rows[@]}"; do
  IFS='|' read -r case folder mode kind line <<<"$row"
  start_app "$work/$folder" "$mode"
  if [ "$kind" != none ]; then
    eventually 60 answered || fail "$case: the first request was never answered: $(cat "$calls")"
    raise "process $kind"
  fi
  close_dialog "$case"
  eventually 60 host_ended || fail "$case: the program still runs after its dialog was closed"
  status=0
  wait "$host_pid" || status=$?
  title=$dialog_title text=$dialog_text
  mapfile -t errors < <(tr -d '\r' <"$work/host.err")
  echo "$case: status $status, stderr: ${errors[*]}"
  echo "$case: dialog \"$title\": ${text//$'\n'/ | }"

  ((status == 101)) || fail "$case: status $status, expected 101"
  # shellcheck disable=SC2053 # the expected line is a glob
  if ((${#errors[@]} != 1)) || [[ ${errors[0]} != $line ]]; then
    fail "$case: stderr is not one line '$line': $(cat "$work/host.err")"
  fi
  [ "$title" = Error ] || fail "$case: the dialog is titled '$title', not 'Error'"
  [ "$text" = "$PRODUCT_NAME stopped because of an error."$'\n\n'"${errors[0]}" ] ||
    fail "$case: the dialog does not name $PRODUCT_NAME and give the line: $text"
  [ "$folder" = alone ] || ended_clean
done

# The helper processes' failures: the runtime starts them again, and the program goes on
# with its page, then closes as the user closes it.
case="helper processes ended"
start_app "$work/app"
eventually 60 answered || fail "$case: the first request was never answered: $(cat "$calls")"
helpers=(frame-render-exited utility-exited sandbox-helper-exited gpu-exited ppapi-plugin-exited
  ppapi-broker-exited unknown-exited)
raise mark "${helpers[@]/#/process }" page
for kind in "${helpers[@]}"; do said "answer process $kind => raised" || fail "$case: $kind was not raised"; done
said 'answer page => the marked page shows' || fail "$case: the page did not stay"
sleep 2
! host_ended || fail "$case: the program ended: $(cat "$work/host.err")"
run "$WINDOW_PROBE" "$IDENTIFIER" close >/dev/null || fail "$case: the window probe could not close the window"
eventually 60 host_ended || fail "$case: the program still runs after its window was closed"
status=0
wait "$host_pid" || status=$?
((status == 0)) || fail "$case: status $status, expected 0: $(cat "$work/host.err")"
[ ! -s "$work/host.err" ] || fail "$case: wrote to stderr: $(cat "$work/host.err")"
ended_clean
echo "$case: ${helpers[*]}: the program went on, and closed with status 0"

pass "each failure shown in a dialog with its line, then status 101; helper processes' failures left to the runtime"
