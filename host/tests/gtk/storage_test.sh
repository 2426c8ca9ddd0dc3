#!/usr/bin/env bash
# Local storage written by the page is found again after a restart with the same user data
# folder, and is not seen with another one. The data lives in the folder named by the
# product's identifier there.
. "$(dirname "$0")/lib.sh"

start_display
write='localStorage.setItem("probe-key", "written"); return localStorage.getItem("probe-key");'
read='return localStorage.getItem("probe-key");'

# run | user data folder | script | expected result
runs=(
  "write|one|$write|\"written\""
  "restart, same folder|one|$read|\"written\""
  "another folder|two|$read|null"
)
for run in "${runs[@]}"; do
  IFS='|' read -r name folder script expected <<<"$run"
  result=$(XDG_DATA_HOME="$work/$folder" run_probe probe "$script") || fail "$name: $result"
  [ "$result" = "$expected" ] || fail "$name: local storage gave $result, expected $expected"
done

[ -d "$work/one/$IDENTIFIER/localstorage" ] ||
  fail "no local storage under $IDENTIFIER in the user data folder: $(ls "$work/one")"
[ -d "$XDG_CACHE_HOME/$IDENTIFIER" ] ||
  fail "no $IDENTIFIER in the user cache folder: $(ls "$XDG_CACHE_HOME")"

pass "kept across a restart in <data>/$IDENTIFIER, not shared with another data folder"
