#!/usr/bin/env bash
# Requests of the web view reach the serving core through the application's scheme: a
# path the bundle does not hold is answered with the entry document and its policy header
# (the configured policy, POLICY_FILE, with the script's digest), the engine enforces that
# policy, the linked files keep their types and the style sheet applies, and a top-level
# address that matches no file still shows the page.
. "$(dirname "$0")/lib.sh"

start_display

# The configured policy goes in as a JavaScript string.
configured=$(node -e 'process.stdout.write(JSON.stringify(require("fs").readFileSync(process.argv[1], "utf8").trim()))' "$POLICY_FILE")
problems=$(run_probe missing-path "const configuredPolicy = $configured;
$(cat "$(dirname "$0")/serving.probe.js")" orvalune://localhost/projects/42) || fail "$problems"
[ "$problems" = "[]" ] || fail "orvalune://localhost/projects/42: $problems"

# The page's script renders into #root and its style sheet applies (the page's background).
render='for (const end = Date.now() + 60000; Date.now() < end && !document.getElementById("root").childElementCount; )
  await new Promise((done) => setTimeout(done, 50));
return [document.getElementById("root").childElementCount,
  getComputedStyle(document.body).backgroundColor];'
shown=$(run_probe unknown-page "$render" orvalune://localhost/missing) || fail "$shown"
[[ $shown =~ ^\[([0-9]+),\"(.*)\"\]$ ]] || fail "orvalune://localhost/missing: the probe returned $shown"
((BASH_REMATCH[1] > 0)) || fail "orvalune://localhost/missing: the page's script rendered nothing into #root"
[ "${BASH_REMATCH[2]}" = "rgb(232, 238, 244)" ] ||
  fail "orvalune://localhost/missing: the page's background is ${BASH_REMATCH[2]}: its style sheet did not apply"

pass "a missing path is answered with the entry document and its enforced policy; the page renders, styled, at an unknown top-level address"
