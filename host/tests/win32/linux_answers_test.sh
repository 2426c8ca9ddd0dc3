#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The Windows web view layer gives the web view exactly the Linux host's answers: for every
# file of the bundle, the root and a path that names no file, the same status, the same
# headers in the same order (each naming its own platform's origin) and the same body bytes.
# The same again for the packed table's test folder, whose picture and empty file are
# stored as they are rather than compressed.
#
# Environment: LINUX_ANSWERS and LINUX_FIXTURE_ANSWERS (orvalune-answers and
# orvalune-packed-fixture-answers of the Linux build), WINDOWS_ANSWERS and
# WINDOWS_FIXTURE_ANSWERS (web-resource-answers.exe, web-resource-packed-fixture-answers.exe),
# WINE_RUN and WINEPREFIX (wine-run and the build's prefix).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

readonly linux_origin='orvalune://localhost' windows_origin='http://orvalune.localhost'

# compare LINUX_PROGRAM WINDOWS_PROGRAM: fails on the first difference, else prints the
# table both gave: path, status, content type, whether a policy came, body digest.
compare() {
  local linux windows difference
  [ -x "$1" ] || fail "no $1: build the Linux host first (make build)"
  linux=$("$1" "$linux_origin")
  windows=$("$WINE_RUN" "$WINEPREFIX" "$2" </dev/null | tr -d '\r')
  [ -n "$windows" ] || fail "$(basename "$2") printed nothing"
  grep -qF "Access-Control-Allow-Origin: $windows_origin" <<<"$windows" ||
    fail "the Windows answers of $(basename "$2") do not name $windows_origin"

  # Each side's own origin written as ORIGIN, and nothing else changed.
  normalise() { sed -e "s#$1#ORIGIN#g"; }
  if ! difference=$(diff <(normalise "$linux_origin" <<<"$linux") \
    <(normalise "$windows_origin" <<<"$windows")); then
    fail "answers of $(basename "$1") and $(basename "$2") differ (< Linux, > Windows):
$difference"
  fi

  echo "path | status | content type | policy header | body SHA-256 (Linux = Windows)"
  local fields field type policy digest
  while IFS=$'\t' read -r -a fields; do
    type='' policy=no
    for field in "${fields[@]:2}"; do
      case $field in
        'Content-Type: '*) type=${field#Content-Type: } ;;
        'Content-Security-Policy: '*) policy=yes ;;
        'body '*) digest=${field#body } ;;
      esac
    done
    echo "${fields[0]} | ${fields[1]} | $type | $policy | $digest"
  done <<<"$windows"
  answered=$((answered + $(wc -l <<<"$windows")))
}

answered=0
compare "$LINUX_ANSWERS" "$WINDOWS_ANSWERS"
compare "$LINUX_FIXTURE_ANSWERS" "$WINDOWS_FIXTURE_ANSWERS"
pass "$answered paths answered alike on Linux and Windows"
