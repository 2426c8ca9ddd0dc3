#!/usr/bin/env bash
# The shipped host opens one window with the configured title, 1280 by 800, centred on the screen,
# focused, with the packaging icons; it can be resized freely above 1024 by 640 and never
# below. No window manager runs: GTK itself places the window and holds it to its minimum.
. "$(dirname "$0")/lib.sh"

start_display
start_host "$ORVALUNE" host
window=$(wait_for_window) || fail "no window titled $WINDOW_TITLE appeared"

count=$(xdotool search --onlyvisible --name "$(title_pattern)" | wc -l)
((count == 1)) || fail "$count windows titled $WINDOW_TITLE, expected one"

# Prints "width height x y" of the window.
geometry() {
  xwininfo -id "$window" | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { print w, h, x, y }'
}

read -r width height x y < <(geometry)
expected="1280 800 $(((screen_width - 1280) / 2)) $(((screen_height - 800) / 2))"
[ "$width $height $x $y" = "$expected" ] ||
  fail "window at ${width}x${height}+${x}+${y}, expected ${expected// /,} (w,h,x,y)"

focused() { [ "$(xdotool getwindowfocus)" = "$window" ]; }
eventually 60 focused || fail "the window does not have the focus"

icons=$(xprop -len 1000000 -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[ "$icons" = "Icon (32 x 32) Icon (128 x 128) Icon (256 x 256) " ] ||
  fail "window icons are '$icons', expected 32, 128 and 256 pixels"

# asked size -> size the window ends up with
resizes=(
  "800 600 -> 1024 640"
  "1000 900 -> 1024 900"
  "1500 700 -> 1500 700"
  "1024 640 -> 1024 640"
)
sized() {
  read -r width height _ < <(geometry)
  [ "$width $height" = "$1 $2" ]
}
for resize in "${resizes[@]}"; do
  read -r ask_w ask_h _ want_w want_h <<<"$resize"
  xdotool windowsize "$window" "$ask_w" "$ask_h"
  eventually 60 sized "$want_w" "$want_h" ||
    fail "asked for ${ask_w}x${ask_h}, window is ${width}x${height}, expected ${want_w}x${want_h}"
done

pass "one window '$WINDOW_TITLE', 1280x800 centred on ${screen_width}x${screen_height}, focused, icons 32/128/256, resized freely but never below 1024x640"
