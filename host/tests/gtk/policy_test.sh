#!/usr/bin/env bash
# The policy the host sends is the one WebKitGTK enforces: an inline script, an inline
# event handler, eval, a script and a fetch from another origin and an object element are
# each refused by their own directive, nothing reaches the other origin, and the test
# page's own script still works afterwards.
. "$(dirname "$0")/lib.sh"

start_display

# Another origin on the loopback that answers everything, so a refusal can only come from
# the policy.
start_other_origin

# The test page's button, whose handler comes from the page's script, opens its dialog.
still_works='async (until) => {
  if (!(await until(() => document.getElementById("open-dialog")))) return "the page rendered no button";
  const dialog = document.getElementById("fixture-dialog");
  document.getElementById("open-dialog").click();
  if (!(await until(() => dialog.open))) return "the button did not open the dialog";
  dialog.close();
  return null;
}'
problems=$(run_probe policy "const otherOrigin = '$other';
const stillWorks = $still_works;
$(cat "$(dirname "$0")/policy.probe.js")") || fail "$problems"
[ "$problems" = "[]" ] || fail "$problems"

reached=$(grep '^request' "$work/other-origin.log" || true)
[ -z "$reached" ] || fail "requests reached $other: $reached"

pass "inline script, inline handler, eval, another origin's script and fetch, object: each refused by its directive; the page's script still works"
