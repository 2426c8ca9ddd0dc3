#!/usr/bin/env bash
# The web view speaks the page's language: navigator.language, JavaScript's default locale
# and the date field's order of day, month and year follow the page's lang, whatever the
# user's environment says. The date field's pixels are compared with the same day written
# as text, the way the page's language writes it and the way en-US does. The language is
# the board's (its lang, and the configuration's language that must match it), so a
# product that replaces web/ keeps or replaces this test with it.
. "$(dirname "$0")/../gtk/lib.sh"

# An environment that is not the page's language, on any machine: without being told,
# WebKit takes the C locale for en-US.
export LC_ALL=C.UTF-8

start_display
xdotool mousemove 0 0
ORVALUNE_PROBE_KEEP_OPEN=1 ORVALUNE_PROBE_SCRIPT=$(cat "$(dirname "$0")/locale.probe.js") \
  start_host "$ORVALUNE_PROBE" probe
window=$(wait_for_window) || fail "no window titled $WINDOW_TITLE appeared"
probe_answer probe
field() { node -e 'process.stdout.write(String(JSON.parse(process.argv[1])[process.argv[2]]))' "$answer" "$1"; }

lang=$(field lang)
[ -n "$lang" ] || fail "the page declares no language (lang on its root element)"
for name in language intl; do
  [ "$(field "$name")" = "$lang" ] || fail "$name is $(field "$name"), not the page's $lang: $answer"
done
[ "$(field pageWrites)" != "$(field enUsWrites)" ] ||
  fail "$lang writes 23 November 2026 as en-US does, so the date field cannot tell them apart"

# The lines once the window has painted (more than one colour) and held still.
# shellcheck disable=SC2317 # called through settled
lines() {
  import -window "$window" -crop 440x220+0+0 +repage "$work/lines.png" 2>/dev/null &&
    [ "$(convert "$work/lines.png" -format %k info:)" != 1 ]
}
settled "$work/lines.png" lines || fail "the window did not settle on a picture"
for number in 0 1 2; do
  convert "$work/lines.png" -crop "440x60+0+$((20 + number * 80))" +repage "$work/line$number.png"
done
# How many pixels of the date field's line differ from the given line.
differs_from() { compare -metric AE -fuzz 10% "$work/line0.png" "$work/line$1.png" null: 2>&1 || true; }
as_page=$(differs_from 1)
as_en_us=$(differs_from 2)
((as_en_us > 0)) || fail "the date field's line matches en-US's $(field enUsWrites)"
((as_page == 0)) ||
  fail "the date field does not show $(field pageWrites) as $lang writes it ($as_page pixels differ)"

"$CLOSE_WINDOW" "$window"
pass "the web view speaks $lang; the date field shows $(field pageWrites), not $(field enUsWrites)"
