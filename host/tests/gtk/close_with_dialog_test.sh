#!/usr/bin/env bash
# Closing the window while a modal dialog of the page is open ends the host with status 0 as
# well, and the web view's processes end with it: the dialog holds nothing back. Runs the
# host on its test page (fixture-web/), whose button opens a modal dialog.
. "$(dirname "$0")/lib.sh"

start_display

# Where the page's button sits, read by the probe: the same host and page as below.
find_button='for (const end = Date.now() + 60000; Date.now() < end && !document.getElementById("open-dialog"); )
  await new Promise((done) => setTimeout(done, 50));
const box = document.getElementById("open-dialog").getBoundingClientRect();
return [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)];'
spot=$(run_probe find-button "$find_button") || fail "$spot"
IFS=', ' read -r x y <<<"${spot//[\[\]]/ }"

# The dialog's backdrop dims the whole page around it.
total=$((1280 * 800))
dimmed() {
  shot dialog
  changed=$(differing_pixels board dialog)
  ((changed > total / 2))
}

# Without a probe script the probe host is the host, showing its test page.
start_host "$ORVALUNE_PROBE" host
window=$(wait_for_window) || fail "no window titled $WINDOW_TITLE appeared"
eventually 60 painted "$window" || fail "the page never painted"
shot board
eventually 30 at_rest board || fail "the page never came to rest"

xdotool mousemove --window "$window" "$x" "$y" click 1
eventually 30 dimmed ||
  fail "only $changed of $total pixels changed after clicking the button at $x,$y: no dialog"

close_as_user "$window"
pass "closed with a modal dialog open: status 0, its $(wc -w <<<"$children") child processes ended with it"
