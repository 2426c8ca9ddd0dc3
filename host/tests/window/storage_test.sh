#!/usr/bin/env bash
# Local storage written by the page is found again after a restart with the same user data
# folder, and is not seen with another one. The data lives in com.orvalune.desktop there.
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

[ -d "$work/one/com.orvalune.desktop/localstorage" ] ||
  fail "no local storage under com.orvalune.desktop in the user data folder"
[ -d "$XDG_CACHE_HOME/com.orvalune.desktop" ] ||
  fail "no com.orvalune.desktop in the user cache folder"

pass "kept across a restart in <data>/com.orvalune.desktop, not shared with another data folder"
