#!/usr/bin/env bash
# When the shipped host cannot start it writes one line on stderr and ends with status 101.
. "$(dirname "$0")/lib.sh"

# A regular file where the data folder's parent should be.
: >"$work/not-a-folder"

# case | environment for the host | the one line expected on stderr
cases=(
  "no display||error while running $PRODUCT_NAME: cannot open display"
  "context thread refused|LD_PRELOAD=$REFUSE_CONTEXT_THREAD|unable to create thread with 8MiB stack: Resource temporarily unavailable"
  "data folder cannot be made|XDG_DATA_HOME=$work/not-a-folder|error while running $PRODUCT_NAME: cannot create the web view's data folder $work/not-a-folder/$IDENTIFIER: Not a directory"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name environment expected <<<"$case"
  status=0
  # shellcheck disable=SC2086  # the environment column is several words on purpose
  env -u DISPLAY -u WAYLAND_DISPLAY $environment timeout 30 "$ORVALUNE" \
    >"$work/host.out" 2>"$work/host.err" || status=$?
  ((status == 101)) || fail "$name: status $status, expected 101"
  [ "$(cat "$work/host.err")" = "$expected" ] ||
    fail "$name: stderr was '$(cat "$work/host.err")', expected one line '$expected'"
  [ ! -s "$work/host.out" ] || fail "$name: wrote to stdout: $(cat "$work/host.out")"
done

pass "${#cases[@]} start-up failures each end with one stderr line and status 101"
