#!/usr/bin/env bash
# The task editor in the real web view, in a window of the smallest size, too short for it: a press on the
# editor's own scrollbar keeps it open with what was typed, and a press on the backdrop
# closes it. Whether it is open is read from the pixels of its pinned header. A product
# that replaces web/ replaces this test with its own.
. "$(dirname "$0")/../gtk/lib.sh"

start_display
xdotool mousemove 0 0
ORVALUNE_PROBE_KEEP_OPEN=1 ORVALUNE_PROBE_SCRIPT=$(cat "$(dirname "$0")/modal.probe.js") \
  start_host "$ORVALUNE_PROBE" probe
window=$(wait_for_window) || fail "no window titled $WINDOW_TITLE appeared"
# The script waits for this size before it opens the editor.
xdotool windowsize "$window" 1024 640
probe_answer probe
field() { node -e 'process.stdout.write(String(JSON.parse(process.argv[1])[process.argv[2]]))' "$answer" "$1"; }
(($(field overflow) > 0)) || fail "the editor does not scroll in a 1024 by 640 window: $answer"
(($(field scrollbar) > 0)) || fail "the editor shows no scrollbar: $answer"

# The header's pixels, in $work/<name>.png.
# shellcheck disable=SC2317 # called through settled and eventually
header() { import -window "$window" -crop "$(field header)" +repage "$work/$1.png" 2>/dev/null; }
differs() { compare -metric AE "$work/open.png" "$work/$1.png" null: 2>&1 || true; }
press() {
  xdotool mousemove --window "$window" "$1" "$2" mousedown 1
  sleep 0.2
  xdotool mouseup 1
}

settled "$work/open.png" header open || fail "the editor did not settle on a picture"
press "$(field scrollbarX)" "$(field scrollbarY)"
settled "$work/after-scrollbar.png" header after-scrollbar ||
  fail "the window did not settle after the press on the scrollbar"
(($(differs after-scrollbar) == 0)) || fail "a press on the editor's scrollbar closed it"

press "$(field backdropX)" "$(field backdropY)"
# A busy machine may paint the closing late: two pictures alike the moment after the press
# are the open editor's still, so the wait is for a picture unlike it, then one held still.
# shellcheck disable=SC2317 # called through eventually
closing() { header after-backdrop && (($(differs after-backdrop) > 0)); }
eventually 60 closing || fail "a press on the backdrop left the editor open"
settled "$work/after-backdrop.png" header after-backdrop ||
  fail "the window did not settle after the press on the backdrop"
(($(differs after-backdrop) > 0)) || fail "a press on the backdrop left the editor open"

"$CLOSE_WINDOW" "$window"
pass "the editor stays open on a press on its scrollbar and closes on a press on the backdrop"
