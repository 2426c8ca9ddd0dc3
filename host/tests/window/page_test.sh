#!/usr/bin/env bash
# The product's own page, whichever it is (the board, or the starter page once
# scripts/remove-demo has run), in the real window under its policy, as scripts/check-page
# sees it: nothing thrown, rejected, refused by the policy, failed to load or logged as an
# error, and no font face failed. Then the check itself, on the host's faulty test page
# (fixture-web/faults.html): each of its faults is reported.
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

pass "${summary#check-page: }; every fault of the faulty page reported"
