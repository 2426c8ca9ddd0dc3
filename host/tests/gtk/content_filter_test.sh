#!/usr/bin/env bash
# Nothing the page asks for leaves the application's scheme, even where the page's own
# policy would let it: on a test page whose policy allows a server on the loopback, a
# fetch, an image, a script and a script's navigation to that server reach it not once
# in the host's window. The same page in a window without the content filter does reach
# it, so the count shows what the filter stops (the navigation stays with the window's
# navigation policy, which refuses it either way). The rules compiled for an earlier
# version of the program leave the user's cache once the new ones are compiled.
. "$(dirname "$0")/lib.sh"

start_display
start_other_origin

# The test page, shown on the application's origin with its own policy only: everything
# from the server is allowed.
cat >"$work/page.html" <<EOF
<!doctype html>
<meta http-equiv="Content-Security-Policy" content="default-src 'self' $other">
<title>Content filter test page</title>
EOF

attempts="const server = '$other';
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const settled = (element) =>
  new Promise((done) => { element.onload = element.onerror = () => done(); });
const image = new Image();
const imageSettled = settled(image);
image.src = server + '/image';
const script = document.createElement('script');
const scriptSettled = settled(script);
script.src = server + '/script.js';
document.head.append(script);
await Promise.all([
  fetch(server + '/fetch').catch(() => null),
  imageSettled,
  scriptSettled,
]);
location.href = server + '/navigation';
await pause(1000);
return location.href;"

# run <name>: the page's attempts in a window of the test host; keeps what reached the
# server meanwhile in $work/reached.<name>.
run() {
  local before
  before=$(wc -l <"$work/other-origin.log")
  answer=$(ORVALUNE_PROBE_PAGE="$work/page.html" run_probe "$1" "$attempts") || fail "$1: $answer"
  [ "$answer" = '"orvalune://localhost/index.html"' ] || fail "$1: the page was replaced by $answer"
  tail -n +$((before + 1)) "$work/other-origin.log" >"$work/reached.$1"
}

run filtered

# An earlier version's rules, as the cache keeps them: the compiled file under another
# identifier of the same kind, and the current rules not compiled yet.
filters="$XDG_CACHE_HOME/$IDENTIFIER/content-filters"
compiled=$(find "$filters" -name '*origin-only-*' -print -quit)
[ -n "$compiled" ] || fail "no compiled rules in $filters: $(ls -A "$filters" 2>&1)"
earlier="${compiled%origin-only-*}origin-only-0000000000000000"
mv "$compiled" "$earlier"
run recompiled
[ -e "$compiled" ] || fail "the rules were not compiled again into $compiled"
[ ! -e "$earlier" ] || fail "the earlier version's rules stayed in the cache: $(ls -A "$filters")"
! grep -q CRITICAL "$work/recompiled.err" || fail "the host complained: $(grep CRITICAL "$work/recompiled.err")"

ORVALUNE_PROBE_WITHOUT_FILTER=1 run unfiltered
connections() { grep -c '^connection' "$work/reached.$1" || true; }
requested() { grep -c "^request GET $2\$" "$work/reached.$1" || true; }

[ "$(connections filtered)" = 0 ] ||
  fail "with the filter, $(connections filtered) connections reached the server: $(cat "$work/reached.filtered")"
for path in /fetch /image /script.js; do
  (($(requested unfiltered "$path") > 0)) ||
    fail "without the filter, $path never reached the server, so the test shows nothing: $(cat "$work/reached.unfiltered")"
done

pass "an earlier version's rules removed; with the filter 0 connections; without it $(connections unfiltered) connections, requests: $(sed -n 's/^request GET //p' "$work/reached.unfiltered" | sort | uniq -c | awk '{ printf "%s%s×%s", sep, $2, $1; sep = ", " }')"
