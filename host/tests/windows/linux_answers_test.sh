#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The Windows web view layer gives the web view exactly the Linux host's answers: for every
# file of the bundle, the root and a path that names no file, the same status, the same
# headers in the same order (each naming its own platform's origin) and the same body bytes.
#
# Environment: LINUX_ANSWERS (orvalune-answers of the Linux build), WINDOWS_ANSWERS
# (web-resource-answers.exe), WINE_RUN and WINEPREFIX (wine-run and the build's prefix).
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

readonly linux_origin='orvalune://localhost' windows_origin='http://orvalune.localhost'
[ -x "$LINUX_ANSWERS" ] || fail "no $LINUX_ANSWERS: build the Linux host first (make build)"

linux=$("$LINUX_ANSWERS" "$linux_origin")
windows=$("$WINE_RUN" "$WINEPREFIX" "$WINDOWS_ANSWERS" </dev/null | tr -d '\r')
[ -n "$windows" ] || fail "web-resource-answers.exe printed nothing"
grep -qF "Access-Control-Allow-Origin: $windows_origin" <<<"$windows" ||
  fail "the Windows answers do not name $windows_origin"

# Each side's own origin written as ORIGIN, and nothing else changed.
normalise() { sed -e "s#$1#ORIGIN#g"; }
if ! difference=$(diff <(normalise "$linux_origin" <<<"$linux") \
  <(normalise "$windows_origin" <<<"$windows")); then
  fail "answers differ (< Linux, > Windows):
$difference"
fi

# The table both gave: path, status, content type, whether a policy came, body digest.
echo "path | status | content type | policy header | body SHA-256 (Linux = Windows)"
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
pass "$(wc -l <<<"$windows") paths answered alike on Linux and Windows"
