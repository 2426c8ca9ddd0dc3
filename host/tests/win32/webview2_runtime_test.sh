#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The NSIS installer and the WebView2 runtime, under wine (which has none), in a copy of the
# build's prefix, with a private Xvfb for the installations whose pages a user goes
# through (installer-driver.exe):
# - no runtime, no bootstrapper: the installation completes and tells the user so in one
#   dialog, in the very words of the program's own missing-runtime dialog (read from the
#   installed program); a silent installation writes them to its log and succeeds;
# - no runtime, a stand-in for Microsoft's bootstrapper carried: it is run once, with the
#   documented silent arguments, and waited for; the runtime it installs is found and no
#   dialog is shown; when it fails, the installation says so and completes as above;
# - a runtime registered per machine or per user: the bootstrapper is not run; a version
#   0.0.0.0 counts as none, as Microsoft documents.
# It reports the NSIS installer's size with and without a bootstrapper.
#
# Environment: that of installers_test.sh (SETTINGS, MAKE_INSTALLERS, SETUP, PREFIX,
# WINE_TEMPLATE, INSTALLED_FILES, PRODUCT_NAME), WINE_RUN, ORVALUNE (the built program),
# INSTALLER_DRIVER, FAKE_BOOTSTRAPPER (fake_webview2_bootstrapper.cpp) and DISMISS_DIALOG.
# shellcheck source=environment.sh
. "$(dirname "$0")/environment.sh"
# shellcheck source=../gtk/lib.sh
. "$(dirname "$0")/../gtk/lib.sh"

started_at=$SECONDS
IFS=, read -r -a installed <<<"$INSTALLED_FILES"
executable=${installed[0]}
wine() { "$WINE_RUN" "$WINEPREFIX" "$@" </dev/null; }

# --- The test's own prefix, a copy of the build's ---------------------------------------

export WINEPREFIX=$PREFIX
stop_wine() { "$(dirname "$0")/stop-wine" "$WINEPREFIX"; }
finish() {
  # The server saves the registry as it ends, so the prefix is emptied after.
  stop_wine
  find "$WINEPREFIX" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
  cleanup
}
trap finish EXIT
stop_wine
mkdir -p "$WINEPREFIX"
find "$WINEPREFIX" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
[ -f "$WINE_TEMPLATE/system.reg" ] || fail "no prepared prefix at $WINE_TEMPLATE: run the suite with ctest"
cp -a "$WINE_TEMPLATE/." "$WINEPREFIX/"
# One server from here to the end (installers_test.sh says why).
wineserver -p </dev/null >/dev/null 2>&1 || fail "wine's server did not start for $WINEPREFIX"
# With wine's services holding CTest's pipes, CTest would wait for them after the test.
wine cmd /c exit >/dev/null 2>&1
start_display

home="$WINEPREFIX/drive_c/users/$(id -un)"
install_dir="$home/AppData/Local/Programs/$PRODUCT_NAME"
# Wine's drive Z: is the Unix file system.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# --- The installers ---------------------------------------------------------------------

# The stand-in, padded with random bytes to the size of Microsoft's bootstrapper (1.8 MB),
# which compress no better than its own compressed contents do, so the sizes below are
# those of a real build.
bootstrapper="$work/MicrosoftEdgeWebview2Setup.exe"
cp "$FAKE_BOOTSTRAPPER" "$bootstrapper"
head -c $((1800000 - $(stat -c %s "$FAKE_BOOTSTRAPPER"))) /dev/urandom >>"$bootstrapper"
mkdir "$work/carrying"
{
  cat "$SETTINGS"
  printf 'STAGE=%q\nMSI=%q\nSETUP=%q\nWEBVIEW2_BOOTSTRAPPER=%q\n' "$work/carrying/stage" \
    "$work/carrying/installer.msi" "$work/carrying/setup.exe" "$bootstrapper"
} >"$work/carrying/settings"
made=$("$MAKE_INSTALLERS" "$work/carrying/settings" 2>&1) || fail "make-installers: $made"
[ "$made" = "windows-package: unsigned (to sign, give SIGN_PFX and SIGN_PASSWORD_FILE, or SIGN_COMMAND)" ] ||
  fail "an unsigned build did not say so in one line: $made"
plain=$SETUP
carrying="$work/carrying/setup.exe"

# --- The runtime's registration and the bootstrapper's record ---------------------------

client='Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}'
machine_key="HKLM\\SOFTWARE\\WOW6432Node\\$client"
user_key="HKCU\\Software\\$client"
# registered <none|machine|user> [version]
registered() {
  wine reg delete "$machine_key" /f >/dev/null 2>&1 || true
  wine reg delete "$user_key" /f >/dev/null 2>&1 || true
  case $1 in
    machine) wine reg add "$machine_key" /v pv /d "$2" /f >/dev/null 2>&1 ;;
    user) wine reg add "$user_key" /v pv /d "$2" /f >/dev/null 2>&1 ;;
  esac
}
export BOOTSTRAPPER_RECORD
BOOTSTRAPPER_RECORD=$(windows_path "$work/bootstrapper.log")

# install <silent|shown> <installer>: installs as a user would, in $work/install.out the
# message boxes shown; fails unless the installation completed.
install() {
  local status=0
  rm -f "$work/bootstrapper.log" "$work/install.out"
  if [ "$1" = silent ]; then
    timeout 120 "$WINE_RUN" "$WINEPREFIX" "$2" /S </dev/null >/dev/null 2>&1 || status=$?
    ((status == 0)) || fail "$case: the silent installation ended with status $status"
  else
    timeout 150 "$WINE_RUN" "$WINEPREFIX" "$INSTALLER_DRIVER" "$(windows_path "$2")" 120 \
      </dev/null >"$work/install.out" 2>"$work/driver.err" || fail "$case: $(cat "$work/driver.err")"
    grep -q '^exit status: 0' "$work/install.out" || fail "$case: the installer ended with $(tail -n 1 "$work/install.out")"
  fi
  if [ ! -f "$install_dir/$executable" ] || [ ! -f "$install_dir/uninstall.exe" ]; then
    fail "$case: the installation did not complete"
  fi
}
# The message boxes the installer showed, each as its text.
dialogs() { tr -d '\r' <"$work/install.out" | sed -n '/^message box: /,/^end of message box$/p'; }
installation_log() { tr -d '\r' <"$install_dir/install.log"; }

# --- No runtime, no bootstrapper: the user is told ---------------------------------------

case="no runtime, no bootstrapper, pages shown"
registered none
install shown "$plain"
[ "$(grep -c '^message box: ' <<<"$(dialogs)")" -eq 1 ] || fail "$case: not one dialog but: $(dialogs)"
installer_words=$(dialogs | sed '1d; $d')

# The program's own dialog, from the installed program.
timeout 120 "$WINE_RUN" "$WINEPREFIX" "$install_dir/$executable" </dev/null >/dev/null 2>&1 &
program=$!
started+=("$program")
"$WINE_RUN" "$WINEPREFIX" "$DISMISS_DIALOG" 60 </dev/null >"$work/program.out" 2>"$work/program.err" ||
  fail "the installed program showed no dialog"
# Ended before the next installation replaces it.
wait "$program" || true
program_words=$(tr -d '\r' <"$work/program.out" | sed -n '/^text: /,$p' | sed '1s/^text: //')
[[ $program_words == "Could not find the WebView2 Runtime."* ]] ||
  fail "the installed program's dialog does not say the runtime is missing: $program_words"
[ "$installer_words" = "$program_words" ] ||
  fail "$case: the installer's words differ from the program's:$(diff <(echo "$program_words") <(echo "$installer_words") | sed 's/^/ /')"
# The same words on one line, for the log.
missing_line=$(tr -s '\n' ' ' <<<"$program_words" | sed 's/ $//')
[ "$(installation_log)" = "$missing_line" ] || fail "$case: the log says: $(installation_log)"
[ ! -e "$work/bootstrapper.log" ] || fail "$case: a bootstrapper ran"
echo "ok: $case"

# --- Every other case: a table ----------------------------------------------------------

# Each row: the case; the registration before; the installer; how the installation runs;
# the stand-in's outcome; the arguments it was run with (none: not run); the log's lines,
# joined by ";".
installed_line="WebView2 Runtime 131.0.2903.70 installed by Microsoft's bootstrapper."
offline_line="Microsoft's WebView2 bootstrapper installed no runtime (exit status 0x80072EE7)."
rows=(
  "no runtime, no bootstrapper, silent|none|plain|silent|install|none|$missing_line"
  "no runtime, bootstrapper, pages shown|none|carrying|shown|install|/silent /install|$installed_line"
  "no runtime, bootstrapper offline, silent|none|carrying|silent|offline|/silent /install|$offline_line;$missing_line"
  "no runtime, bootstrapper offline, pages shown|none|carrying|shown|offline|/silent /install|$offline_line;$missing_line"
  "runtime per machine, silent|machine 120.0.2210.91|carrying|silent|install|none|WebView2 Runtime 120.0.2210.91 found."
  "runtime per user, pages shown|user 121.0.2277.83|carrying|shown|install|none|WebView2 Runtime 121.0.2277.83 found."
  "version 0.0.0.0 per machine, silent|machine 0.0.0.0|carrying|silent|install|/silent /install|$installed_line"
)
for row in "${rows[@]}"; do
  IFS='|' read -r case before which mode outcome ran lines <<<"$row"
  # shellcheck disable=SC2086 # "<where> <version>"
  registered $before
  if [ "$which" = plain ]; then installer=$plain; else installer=$carrying; fi
  export BOOTSTRAPPER_OUTCOME=$outcome
  install "$mode" "$installer"

  if [ "$ran" = none ]; then
    [ ! -e "$work/bootstrapper.log" ] || fail "$case: the bootstrapper ran: $(cat "$work/bootstrapper.log")"
  else
    [ "$(cat "$work/bootstrapper.log" 2>/dev/null)" = "$ran" ] ||
      fail "$case: the bootstrapper ran with '$(cat "$work/bootstrapper.log" 2>/dev/null)', not once with '$ran'"
  fi
  [ "$(installation_log)" = "${lines//;/$'\n'}" ] || fail "$case: the log says '$(installation_log)', not '$lines'"
  if [ "$mode" = shown ]; then
    if [[ $lines == *"$missing_line" ]]; then
      [ "$(dialogs | sed '1d; $d')" = "$program_words" ] ||
        fail "$case: not one dialog with the program's words but: $(dialogs)"
    else
      [ -z "$(dialogs)" ] || fail "$case: a dialog was shown: $(dialogs)"
    fi
  fi
  echo "ok: $case"
done

pass "the runtime found per machine and per user, Microsoft's bootstrapper run silently and waited for when it is missing, and the program's own words otherwise, in a dialog or the log; the NSIS installer is $(stat -c %s "$plain") bytes, $(stat -c %s "$carrying") with a 1800000-byte bootstrapper ($((SECONDS - started_at)) s)"
