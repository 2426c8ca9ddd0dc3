#!/usr/bin/env bash
# The product's own page, whichever it is (the board, or the starter page once
# scripts/remove-demo has run), in the real window under its policy, as scripts/check-page
# sees it: nothing thrown, rejected, refused by the policy, failed to load or logged as an
# error, and no font face failed, while it starts and while it takes its own steps
# (web/check-page.steps, when it has them). Then the check itself, on the host's faulty
# test page (fixture-web/faults.html): each of its faults is reported; and on its page
# with steps (fixture-web/steps.html), whose faults only its steps reach.
#
# Environment: PAGE_PROBE (the probe host with the product's page), ORVALUNE_PROBE (with the
# host's test pages).
. "$(dirname "$0")/lib.sh"

check_page="$(dirname "$0")/../../../scripts/check-page"
start_display

status=0
CHECK_PAGE_PROBE=$PAGE_PROBE "$check_page" >"$work/page.out" 2>"$work/page.err" || status=$?
((status == 0)) || fail "scripts/check-page on the product's page: status $status: $(cat "$work/page.out")"
summary=$(tail -n 1 "$work/page.out")

status=0
CHECK_PAGE_PROBE=$ORVALUNE_PROBE CHECK_PAGE_ADDRESS=orvalune://localhost/faults.html \
  "$check_page" >"$work/faults.out" 2>"$work/faults.err" || status=$?
((status == 1)) || fail "scripts/check-page on the faulty page: status $status, expected 1: $(cat "$work/faults.out")"
while read -r fault; do
  grep -qF "check-page: $fault" "$work/faults.out" ||
    fail "the faulty page's \"$fault\" was not reported: $(cat "$work/faults.out")"
done <<'EOF_FAULTS'
refused by the policy (script-src-elem): inline
failed to load: <img> orvalune://localhost/assets/missing.png
font failed to load: Missing Face
console error: logged by the page
unhandled rejection: Error: rejected by the page
uncaught exception: Error: thrown by the page
EOF_FAULTS

# Faults behind the buttons of a page that starts clean, reached only by its steps: each
# refusal told under the step that ran into it, and a step that names no shown control.
status=0
CHECK_PAGE_PROBE=$ORVALUNE_PROBE CHECK_PAGE_ADDRESS=orvalune://localhost/steps.html \
  ORVALUNE_PROBE_PAGE="$(dirname "$0")/../fixture-web/steps.html" \
  CHECK_PAGE_STEPS="$(dirname "$0")/steps-page.steps" \
  "$check_page" >"$work/steps.out" 2>"$work/steps.err" || status=$?
((status == 1)) || fail "scripts/check-page with steps: status $status, expected 1: $(cat "$work/steps.out") $(cat "$work/steps.err")"
while read -r fault; do
  grep -qF "check-page: $fault" "$work/steps.out" ||
    fail "the steps' \"$fault\" was not reported: $(cat "$work/steps.out")"
done <<'EOF_STEPS'
during line 7 (click button "Compile"): refused by the policy (script-src): WebAssembly: CompileError: Refused to create a WebAssembly object
during line 9 (click button "Evaluate"): refused by the policy (script-src): eval
line 11 (click button "Save"): no button named "Save" is shown; the steps after it were not taken
orvalune://localhost/steps.html: 3 problems; 7 of 8 steps taken
EOF_STEPS

pass "${summary#check-page: }; every fault of the faulty page reported, and those behind the steps of the page with steps"
