#!/usr/bin/env bash
# The MSI and the NSIS installer, each installed silently under wine into a wine prefix of
# the test's own: the files, the Start-menu shortcut and the entry in the installed
# programs are there with the product's name, publisher, version and icon; an older version is
# replaced by this one (and, for the MSI, cannot replace it back); and uninstalling leaves
# the prefix's files and registry as they were before.
#
# Environment, from the build's configuration: MSI, SETUP, WXS and NSI (their sources, to
# make older versions of them), WIXL, MAKENSIS, STAGE (the installed files under their
# installed names), ICON, INSTALLED_FILES (the installed names, comma-separated),
# PRODUCT_NAME, PUBLISHER, IDENTIFIER, VERSION, WEB_NOTICES (the front end's packages); PREFIX, the folder of the test's own prefix;
# WINE_TEMPLATE, the build's prefix, copied there rather than made anew when it is ready;
# SIGNED_BY, for signed installers, the certificate the installed uninstaller is signed with.
set -euo pipefail
# shellcheck source=environment.sh
. "$(dirname "$0")/environment.sh"

fail() {
  echo "FAIL installers_test: $*" >&2
  exit 1
}
pass() { echo "PASS installers_test: $*"; }

for tool in wine wineserver msiinfo; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/bootstrap (Debian's wine64 and msitools)"
done
# The 64-bit loader itself: Debian's wine script warns about a missing wine32 each time.
wine() {
  if [ -x /usr/lib/wine/wine64 ]; then /usr/lib/wine/wine64 "$@"; else command wine "$@"; fi
}
# Silent installs need no display, and none is shown.
unset DISPLAY WAYLAND_DISPLAY
[ -f "$MSI" ] || fail "no MSI at $MSI: build it with make windows-package"
[ -f "$SETUP" ] || fail "no NSIS installer at $SETUP: build it with make windows-package"

work=$(mktemp -d "${TMPDIR:-/tmp}/orvalune-installers.XXXXXX")
# The prefix keeps its folder from run to run and is emptied, not removed, so the copy
# of the build's prefix lives in the build folder.
export WINEPREFIX="$PREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
emptied() { mkdir -p "$1" && find "$1" -mindepth 1 -maxdepth 1 -exec rm -rf {} +; }
stopped() { "$(dirname "$0")/stop-wine" "$WINEPREFIX"; }
cleanup() {
  # Only this prefix's server: other tests run wine in prefixes of their own. It saves the
  # registry as it ends, so the prefix is emptied after.
  stopped
  emptied "$WINEPREFIX"
  rm -rf "$work"
}
trap cleanup EXIT

started=$SECONDS
stopped
emptied "$WINEPREFIX"
if [ -n "${WINE_TEMPLATE:-}" ] && [ -f "$WINE_TEMPLATE/system.reg" ]; then
  # A copy is a prefix of its own, with its own wineserver.
  cp -a "$WINE_TEMPLATE/." "$WINEPREFIX/"
else
  wine wineboot --init </dev/null >/dev/null 2>&1 || fail "wineboot could not make a prefix"
fi
# One server for the whole test, ended by cleanup. Left to end on its own, it would end
# after every step, and a step starting while it ends (saving the registry, which takes
# longest on a busy machine) loses its connection and fails with status 1.
wineserver -p </dev/null >/dev/null 2>&1 || fail "wine's server did not start for $WINEPREFIX"
# With wine's services holding CTest's pipes, CTest would wait for them after the test.
wine cmd /c exit </dev/null >/dev/null 2>&1

drive="$WINEPREFIX/drive_c"
home="$drive/users/$(id -un)"
[ -d "$home" ] || fail "the prefix has no profile folder $home"
install_dir="$home/AppData/Local/Programs/$PRODUCT_NAME"
shortcut="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$PRODUCT_NAME.lnk"
# A path on drive C: as the test reads it.
unix_path() { local path=${1#[Cc]:\\}; printf '%s/%s' "$drive" "${path//\\//}"; }
IFS=, read -r -a files <<<"$INSTALLED_FILES"
executable=${files[0]}

# --- What the prefix holds --------------------------------------------------------------

# Every file and folder of drive C:, and the registry where installers write: the user's
# software, the machine's uninstall entries and Windows Installer's records.
snapshot() {
  (cd "$drive" && find . | LC_ALL=C sort) >"$1.files"
  local key
  : >"$1.registry"
  for key in 'HKCU\Software' 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
    'HKLM\Software\Microsoft\Windows\CurrentVersion\Installer' 'HKLM\Software\Classes\Installer'; do
    registry export "$key" "$work/export.reg" /y >/dev/null || continue
    iconv -f UTF-16 -t UTF-8 "$work/export.reg" | tr -d '\r' | sed '1d; /^$/d' >>"$1.registry"
  done
}

# registry <reg's arguments...>: wine's reg, its output on stdout; status 1 when there is no
# such key. Any other failure is asked again: under load an export has been seen to fail,
# and counted as a key that is not there it made a whole branch of the registry look removed
# by the uninstall.
registry() {
  local status deadline=$((SECONDS + 60))
  while :; do
    status=0
    # In English whatever the machine's language, for the one answer read below.
    LC_ALL=C wine reg "$@" </dev/null >"$work/reg.out" 2>"$work/reg.err" || status=$?
    if ((status == 0)); then
      cat "$work/reg.out"
      return 0
    fi
    # It says so on its standard output.
    ! grep -qs 'Unable to find the specified registry key' "$work/reg.out" "$work/reg.err" || return 1
    ((SECONDS < deadline)) ||
      fail "reg $* kept failing (status $status): $(cat "$work/reg.out" "$work/reg.err" | tr '\n' ' ')"
    sleep 1
  done
}

# What an uninstall changed: each difference, "+" for what it left and "-" for what it
# removed that was there before. Allowed: Windows Installer's own folders and record keys
# (Products, UpgradeCodes...), which it makes on first use and keeps, empty, as every
# Windows has them, and the key where it records its own folder (InstallerLocation), which
# wine's msiexec makes or drops as it goes; the user's list of uninstall entries, shared by every per-user
# program, left empty; and the empty folder the NSIS uninstaller ran its copy from in the
# temporary folder, which NSIS leaves by design.
leftovers() {
  local before=$1 after=$2
  diff "$before.files" "$after.files" | sed -n 's/^> /+ /p; s/^< /- /p' |
    grep -vE '^\+ \./(windows/Installer|users/[^/]+/AppData/Roaming/Microsoft/Installer)$' |
    grep -vE '^\+ \./users/[^/]+/(AppData/Local/)?Temp/~nsu[^/]*\.tmp$' || true
  diff <(flattened "$before.registry") <(flattened "$after.registry") | sed -n 's/^> /+ /p; s/^< /- /p' |
    grep -vE '^\+ \[HKEY_(CURRENT_USER\\Software\\Microsoft|LOCAL_MACHINE\\Software\\(Classes|Microsoft\\Windows\\CurrentVersion))\\Installer(\\.*)?\]$' |
    grep -vE '^[+-] \[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Installer\]( "InstallerLocation"=.*)?$' |
    grep -vxF '+ [HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall]' || true
}
# One line a key and one a value, each value with its key, so a difference says where;
# without wine's own settings, which wine itself changes as it runs.
flattened() {
  awk '/^\[/ { key = $0; wine = index(key, "[HKEY_CURRENT_USER\\Software\\Wine") == 1 }
       wine { next } /^\[/ { print; next } { print key " " $0 }' "$1"
}

uninstall_entry() { # hive, key name → the entry's values, one "name type value" a line
  { registry query "$1\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$2" || true; } |
    tr -d '\r' | sed -n 's/^    //p'
}
entry_value() { sed -n "s/^$1 *REG_[A-Z_]* *//p" <<<"$2"; }

# Names of the files in the install folder, and that each is the staged file.
check_installed_files() { # installer, extra installed names...
  local installer=$1
  shift
  local expected installed name
  expected=$(printf '%s\n' "${files[@]}" "$@" | LC_ALL=C sort)
  installed=$(cd "$install_dir" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
  [ "$installed" = "$expected" ] ||
    fail "$installer: the install folder holds$(diff <(echo "$expected") <(echo "$installed") | sed 's/^/ /')"
  for name in "${files[@]}"; do
    cmp -s "$STAGE/files/$name" "$install_dir/$name" || fail "$installer: $name is not the built file"
  done
}

# Beside the licence, the notices of what the program carries, each part's heading followed
# by its licence: every package compiled into its page (WEB_NOTICES, the front-end build's
# list), by name and version, and what the Windows program adds: the libraries linked into
# it and the WebView2 loader beside it.
check_notices() { # installer
  local notices="$install_dir/THIRD-PARTY-NOTICES.txt" part
  [ -f "$notices" ] || fail "$1: no THIRD-PARTY-NOTICES.txt beside LICENSE.txt"
  while IFS= read -r part; do
    grep -qF -- "==== $part" "$notices" || fail "$1: THIRD-PARTY-NOTICES.txt has no notice of $part"
  done < <(
    # shellcheck disable=SC2016 # the template literal is JavaScript's
    node -e 'for (const { name, version } of require(process.argv[1])) console.log(`${name} ${version} (`)' "$WEB_NOTICES"
    printf '%s\n' Brotli 'The mingw-w64 runtime and winpthreads' "GCC's runtime libraries" WebView2Loader.dll
  )
  grep -qF 'GCC RUNTIME LIBRARY EXCEPTION' "$notices" || fail "$1: THIRD-PARTY-NOTICES.txt has no GCC Runtime Library Exception"
}

# A shell link names its target's path; the test reads it from the file's bytes.
check_shortcut() {
  [ -f "$shortcut" ] || fail "$1: no Start-menu shortcut $shortcut"
  grep -aqF "Programs\\$PRODUCT_NAME\\$executable" "$shortcut" ||
    LC_ALL=C grep -aqF "$(printf '%s' "Programs\\$PRODUCT_NAME\\$executable" | sed 's/./&\x00/g')" "$shortcut" ||
    fail "$1: the shortcut does not point at $executable"
}

snapshot "$work/clean"

# --- The MSI ----------------------------------------------------------------------------

msi_property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v name="$2" '$1 == name { print $2 }'; }
msi_entry() { # product code → the entry, wherever this wine puts a per-user product's
  local entry
  entry=$(uninstall_entry HKCU "$1")
  [ -n "$entry" ] || entry=$(uninstall_entry HKLM "$1")
  printf '%s' "$entry"
}

# An older version of the same package, from the same source.
older="$work/older.msi"
(cd "$STAGE" && "$WIXL" --arch x64 -D ProductVersion=0.0.1 -D ReplacesBelow=0.0.2 -o "$older" "$WXS") \
  >"$work/wixl.out" 2>&1 || fail "wixl could not make the older MSI: $(cat "$work/wixl.out")"
wine msiexec /i "$older" /qn </dev/null >/dev/null 2>&1 || fail "the older MSI did not install"
older_code=$(msi_property "$older" ProductCode)
[ "$(entry_value DisplayVersion "$(msi_entry "$older_code")")" = 0.0.1 ] ||
  fail "the older MSI made no entry with version 0.0.1"

status=0
wine msiexec /i "$MSI" /qn </dev/null >/dev/null 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "msiexec /i $(basename "$MSI") ended with status $status"
code=$(msi_property "$MSI" ProductCode)
check_installed_files MSI
check_notices MSI
check_shortcut MSI
entry=$(msi_entry "$code")
[ -n "$entry" ] || fail "MSI: no uninstall entry for $code"
[ "$(entry_value DisplayName "$entry")" = "$PRODUCT_NAME" ] || fail "MSI: entry's name: $(entry_value DisplayName "$entry")"
[ "$(msi_property "$MSI" Manufacturer)" = "$PUBLISHER" ] || fail "MSI: the manufacturer is $(msi_property "$MSI" Manufacturer)"
[ "$(entry_value Publisher "$entry")" = "$PUBLISHER" ] || fail "MSI: entry's publisher: $(entry_value Publisher "$entry")"
[ "$(entry_value DisplayVersion "$entry")" = "$VERSION" ] || fail "MSI: entry's version: $(entry_value DisplayVersion "$entry")"
[ -z "$(msi_entry "$older_code")" ] || fail "MSI: the older version's entry is still there beside the new one"
# The icon of the installed programs: Windows Installer keeps the package's copy of it.
cached_icon=$(wine reg query 'HKCU\Software\Microsoft\Installer\Products' /s /v ProductIcon </dev/null 2>/dev/null |
  tr -d '\r' | sed -n 's/^ *ProductIcon *REG_SZ *//p' | head -n 1)
[ -n "$cached_icon" ] || fail "MSI: the product has no icon"
cmp -s "$ICON" "$(unix_path "$cached_icon")" ||
  fail "MSI: the product's icon $cached_icon is not the product's icon"

status=0
wine msiexec /i "$older" /qn </dev/null >/dev/null 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "MSI: the older version installed over the newer one"
[ "$(entry_value DisplayVersion "$(msi_entry "$code")")" = "$VERSION" ] || fail "MSI: a refused downgrade changed the entry"
check_installed_files MSI

wine msiexec /x "$MSI" /qn </dev/null >/dev/null 2>&1 || fail "msiexec /x ended with an error"
snapshot "$work/msi-removed"
left=$(leftovers "$work/clean" "$work/msi-removed")
[ -z "$left" ] || fail "MSI: the uninstall left behind:"$'\n'"$left"
msi_size=$(stat -c %s "$MSI")

# --- The NSIS installer -----------------------------------------------------------------

# An older build of the same script that shipped one more file: installing this version
# over it must not leave that file behind.
printf 'only in the older version\r\n' >"$work/older-only.txt"
# shellcheck disable=SC2016 # $INSTDIR and $SMPROGRAMS are the script's, not the shell's
sed -e 's|^OutFile .*|OutFile "'"$work"'/older-setup.exe"|' \
  -e 's|"DisplayVersion" "'"$VERSION"'"|"DisplayVersion" "0.0.1"|' \
  -e 's|^  SetOutPath "\$INSTDIR"|&\n  File "'"$work"'/older-only.txt"|' \
  -e 's|^  Delete "\$SMPROGRAMS\\.*|&\n  Delete "$INSTDIR\\older-only.txt"|' \
  "$NSI" >"$work/older.nsi"
"$MAKENSIS" -V2 -NOCD "$work/older.nsi" >"$work/makensis.out" 2>&1 ||
  fail "makensis could not make the older installer: $(cat "$work/makensis.out")"
wine "$work/older-setup.exe" /S </dev/null >/dev/null 2>&1 || fail "the older NSIS installer ended with an error"
[ -f "$install_dir/older-only.txt" ] || fail "NSIS: the older installer did not install its own file"
[ "$(entry_value DisplayVersion "$(uninstall_entry HKCU "$IDENTIFIER")")" = 0.0.1 ] ||
  fail "NSIS: the older installer made no entry with version 0.0.1"

wine "$SETUP" /S </dev/null >/dev/null 2>&1 || fail "$(basename "$SETUP") /S ended with an error"
check_installed_files NSIS uninstall.exe install.log
check_notices NSIS
if [ -n "${SIGNED_BY:-}" ]; then
  osslsigncode verify -CAfile "$SIGNED_BY" -in "$install_dir/uninstall.exe" >"$work/verify.out" 2>&1 ||
    fail "NSIS: the installed uninstaller is not signed: $(tail -n 2 "$work/verify.out" | tr '\n' ' ')"
fi
check_shortcut NSIS
entry=$(uninstall_entry HKCU "$IDENTIFIER")
[ -n "$entry" ] || fail "NSIS: no uninstall entry $IDENTIFIER for the user"
while read -r name value; do
  [ "$(entry_value "$name" "$entry")" = "$value" ] || fail "NSIS: entry's $name: $(entry_value "$name" "$entry"), expected $value"
done <<EOF
DisplayName $PRODUCT_NAME
DisplayVersion $VERSION
Publisher $PUBLISHER
EOF
windows_dir="C:\\users\\$(id -un)\\AppData\\Local\\Programs\\$PRODUCT_NAME"
[ "$(entry_value DisplayIcon "$entry")" = "$windows_dir\\$executable,0" ] ||
  fail "NSIS: the entry's icon is $(entry_value DisplayIcon "$entry"), not the executable's"

# As the installed programs would: the entry's own quiet command. The uninstaller copies
# itself to the temporary folder, returns at once, and the copy, once done, leaves itself
# to be deleted at the next start of Windows; the test waits for that, then restarts.
quiet=$(entry_value QuietUninstallString "$entry")
[[ $quiet == "\"$windows_dir\\uninstall.exe\" /S" ]] || fail "NSIS: the quiet uninstall command is $quiet"
wine "$windows_dir\\uninstall.exe" /S </dev/null >/dev/null 2>&1 || fail "the NSIS uninstaller ended with an error"
pending() {
  wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations \
    </dev/null 2>/dev/null | grep -q 'Un\.exe'
}
# Seconds on a quiet machine; a busy one, running the signed installers' test beside it,
# has taken more than 30.
deadline=$((SECONDS + 120))
until [ ! -e "$install_dir" ] && pending; do
  ((SECONDS < deadline)) ||
    fail "NSIS: the uninstaller did not finish in 120 s: $(if [ -e "$install_dir" ]; then
      echo "the install folder still holds $(cd "$install_dir" && find . -mindepth 1 | tr '\n' ' ')"
    else echo "its copy was never left to be deleted at the next start"; fi)"
  sleep 0.2
done
wine wineboot --restart </dev/null >/dev/null 2>&1
snapshot "$work/nsis-removed"
left=$(leftovers "$work/msi-removed" "$work/nsis-removed")
[ -z "$left" ] || fail "NSIS: the uninstall left behind:"$'\n'"$left"

pass "MSI ($msi_size bytes) and NSIS installer ($(stat -c %s "$SETUP") bytes) installed ${#files[@]} files, a shortcut and an entry, and left nothing after uninstalling; older versions were replaced, and an older MSI could not come back ($((SECONDS - started)) s)"
