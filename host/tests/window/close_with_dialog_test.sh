#!/usr/bin/env bash
# Closing the window while a dialog is open ends the shipped host with status 0 as well, and
# the web view's processes end with it: the page's modal dialog holds nothing back.
. "$(dirname "$0")/lib.sh"

start_display

# Where the sidebar's "Novo projeto" sits, read in the probe host: same window, same page.
find_button='for (let i = 0; i < 400 && !document.querySelector(".sidebar .nav-item"); i++)
  await new Promise((done) => setTimeout(done, 50));
const button = [...document.querySelectorAll(".sidebar .nav-item")]
  .find((item) => item.textContent.trim() === "Novo projeto");
const box = button.getBoundingClientRect();
return [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)];'
spot=$(run_probe find-button "$find_button") || fail "$spot"
IFS=', ' read -r x y <<<"${spot//[\[\]]/ }"

shot() { import -window "$window" "$work/$1.png" 2>/dev/null; }
# differing_pixels <a> <b>: how many pixels of two screenshots differ. compare reports the
# count on stderr, in exponent form once it is large, and fails when the images differ.
differing_pixels() {
  { compare -metric AE -fuzz 1% "$work/$1.png" "$work/$2.png" null: 2>&1 || true; } |
    awk '{ printf "%d", $1 }'
}
# Whether the page looks as it did a moment ago; board.png keeps the latest look.
at_rest() {
  shot latest
  local changed
  changed=$(differing_pixels board latest)
  mv "$work/latest.png" "$work/board.png"
  ((changed == 0))
}
# The dialog's backdrop dims the whole page around it.
total=$((1280 * 800))
dimmed() {
  shot dialog
  changed=$(differing_pixels board dialog)
  ((changed > total / 2))
}

start_host "$ORVALUNE" host
window=$(wait_for_window) || fail "no window titled Orvalune appeared"
eventually 60 painted "$window" || fail "the page never painted"
shot board
eventually 30 at_rest || fail "the page never came to rest"

xdotool mousemove --window "$window" "$x" "$y" click 1
eventually 30 dimmed ||
  fail "only $changed of $total pixels changed after clicking Novo projeto at $x,$y: no dialog"

close_as_user "$window"
pass "closed with the new-project dialog open: status 0, its $(wc -w <<<"$children") child processes ended with it"
