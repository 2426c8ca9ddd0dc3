#!/usr/bin/env bash
# The policy the host sends is the one WebKitGTK enforces: an inline script, an inline
# event handler, eval, a script and a fetch from another origin and an object element are
# each refused by their own directive, nothing reaches the other origin, and the board
# still works afterwards.
. "$(dirname "$0")/lib.sh"

start_display

# Another origin on the loopback that answers everything, so a refusal can only come from
# the policy.
node "$(dirname "$0")/other_origin.mjs" >"$work/other-origin.log" 2>"$work/other-origin.err" &
started+=($!)
listening() {
  other=$(sed -n '1s/^listening on //p' "$work/other-origin.log")
  [ -n "$other" ]
}
eventually 10 listening || fail "the server for another origin did not start"

problems=$(run_probe policy "const otherOrigin = '$other';
$(cat "$(dirname "$0")/policy.probe.js")") || fail "$problems"
[ "$problems" = "[]" ] || fail "$problems"

reached=$(grep '^request' "$work/other-origin.log" || true)
[ -z "$reached" ] || fail "requests reached $other: $reached"

pass "inline script, inline handler, eval, another origin's script and fetch, object: each refused by its directive; the board still works"
