#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# When the shipped Windows host cannot start it writes one line on the error stream and
# ends with status 101. Without a display wine can create no window.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$WINE_RUN" "$WINEPREFIX" "$ORVALUNE" \
  >"$work/host.out" 2>"$work/host.err" || status=$?
((status == 101)) || fail "no display: status $status, expected 101"
# A Windows program ends its lines with CR LF.
mapfile -t lines < <(tr -d '\r' <"$work/host.err")
((${#lines[@]} == 1)) || fail "no display: ${#lines[@]} lines on stderr, expected one: $(cat "$work/host.err")"
[[ ${lines[0]} == "Failed to setup app: "* ]] ||
  fail "no display: stderr was '${lines[0]}', expected 'Failed to setup app: …'"
[ ! -s "$work/host.out" ] || fail "no display: wrote to stdout: $(cat "$work/host.out")"

pass "no display: one line '${lines[0]}' and status 101"
