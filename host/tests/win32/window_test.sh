#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The Windows host's window under wine, at the DPI given (96 or 120): one window with the
# configured title, in the foreground, a client area of 1280 by 800 logical pixels centred
# on the primary monitor's work area, resizable, maximizable and minimizable, never smaller
# than 1024 by 640 logical pixels, filled with the background colour, with the icons of the
# icon group, and ending with status 0 when closed.
#
# Runs the shell without a web view ($ORVALUNE_WINDOW_ONLY), whose message loop keeps
# running where no web view runtime is installed.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

dpi=${1:?the DPI to test at}
probe() { "$WINE_RUN" "$WINEPREFIX" "$WINDOW_PROBE" "$IDENTIFIER" "$@" 2>>"$work/probe.err" | tr -d '\r'; }
scaled() { echo $(($1 * dpi / 96)); }
value() { sed -n "s/^$1=//p" <<<"$description"; }

# Wine takes the DPI of every program it starts from the prefix's registry.
"$WINE_RUN" "$WINEPREFIX" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
  /d "$dpi" /f >/dev/null 2>&1 || fail "cannot set the DPI in the prefix"

start_desktop
"$WINE_RUN" "$WINEPREFIX" "$ORVALUNE_WINDOW_ONLY" >"$work/host.out" 2>"$work/host.err" &
host_pid=$!
started+=("$host_pid")
if ! description=$(probe describe); then
  read_host_state
  fail "the probe found no window (the host $host_said): $(cat "$work/probe.err")"
fi

# Wine moves the foreground to a new window as it hears from the X server that the window
# has the input focus, which on a busy machine comes a while after the window shows: until
# then the desktop (#32769) is in front.
in_front() { description=$(probe describe) && [ "$(value foreground)" = 1 ]; }
eventually 60 in_front || fail "the window is not in the foreground; in front: $(value foreground_class)"
# name | expected
checks=(
  "windows|1"
  "title|$WINDOW_TITLE"
  "dpi|$dpi"
  "client|$(scaled 1280)x$(scaled 800)"
  "resizable|1"
  "maximizable|1"
  "minimizable|1"
)
expect_values "$description" "${checks[@]}"

# Centred: as much room left as right, and above as below, give or take the odd pixel.
IFS=, read -r left top right bottom <<<"$(value window)"
IFS=, read -r work_left work_top work_right work_bottom <<<"$(value work)"
off_centre_x=$(((left - work_left) - (work_right - right)))
off_centre_y=$(((top - work_top) - (work_bottom - bottom)))
((${off_centre_x#-} <= 1 && ${off_centre_y#-} <= 1)) ||
  fail "window at $left,$top-$right,$bottom is not centred on the work area $(value work)"

# What the X server shows is that same rectangle, once wine has mapped and placed the X
# window, which on a busy machine comes a while after Windows shows it.
x_window=$(wait_for_window) || fail "no X window titled $WINDOW_TITLE"
# shellcheck disable=SC2317 # called through eventually
x_placed() {
  x_geometry=$(xwininfo -id "$x_window" | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { print x "," y "," x + w "," y + h }')
  [ "$x_geometry" = "$(value window)" ]
}
eventually 60 x_placed || fail "the X window covers $x_geometry, Windows says $(value window)"

# The icons wine hands X for the title bar and the taskbar: the icon group's images for the
# window's DPI, pixel for pixel where the group holds that size.
icon_values() { xprop -notype -id "$x_window" -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= //' | tr -d ' ' | tr ',' '\n'; }
icon_values >"$work/x-icons.txt"
x_icon_sizes=$(awk 'NR == at { w = $1 } NR == at + 1 { print w "x" $1; at += 2 + w * $1 } BEGIN { at = 1 }' "$work/x-icons.txt" | tr '\n' ' ')
[ "$x_icon_sizes" = "$(scaled 32)x$(scaled 32) $(scaled 16)x$(scaled 16) " ] ||
  fail "X shows icons of $x_icon_sizes, expected $(scaled 32) and $(scaled 16) pixels square"
big=$(scaled 32)
frame=$(convert "$ICON" -format '%p %w\n' info: | awk -v size="$big" '$2 == size { print $1; exit }')
if [ -n "$frame" ]; then
  # As ARGB numbers, the way X holds them.
  convert "${ICON}[$frame]" -depth 8 txt:- |
    awk -F'[(),]+' 'NR > 1 { printf "%.0f\n", $6 * 16777216 + $3 * 65536 + $4 * 256 + $5 }' >"$work/ico.txt"
  sed -n "3,$((2 + big * big))p" "$work/x-icons.txt" | cmp -s - "$work/ico.txt" ||
    fail "the ${big}x$big window icon is not the icon group's ${big}x$big image"
fi

# The background colour fills the client area until a page paints.
centre_x=$(((left + right) / 2)) centre_y=$(((top + bottom) / 2))
# shellcheck disable=SC2317 # called through eventually
filled() {
  pixel=$(import -window root -crop "1x1+$centre_x+$centre_y" -depth 8 txt:- 2>/dev/null |
    grep -o '#[0-9A-F]\{6\}\b')
  [ "${pixel,,}" = "$background" ]
}
eventually 60 filled || fail "the client area shows $pixel, expected $background"

# asked client size (logical) -> client size the window ends up with (logical); all of it
# fits on the screen at 120 DPI, beyond which Windows holds a window to the screen's size
resizes=(
  "800 600 -> 1024 640"
  "1000 700 -> 1024 700"
  "1300 600 -> 1300 640"
  "1400 700 -> 1400 700"
  "1024 640 -> 1024 640"
)
for resize in "${resizes[@]}"; do
  read -r ask_w ask_h _ want_w want_h <<<"$resize"
  got=$(probe resize "$(scaled "$ask_w")" "$(scaled "$ask_h")")
  [ "$got" = "client=$(scaled "$want_w")x$(scaled "$want_h")" ] ||
    fail "asked for ${ask_w}x${ask_h} logical, got '$got', expected $(scaled "$want_w")x$(scaled "$want_h") pixels"
done

close_status=0
probe close >/dev/null || close_status=$?
if ((close_status != 0)); then
  # Status 1 is none of the probe's own (0, 2, 64): what a wine program ends with when wine
  # ends it, seen once under load with nothing on stderr; whether the host ran on says more.
  read_host_state
  fail "the probe could not close the window (status $close_status; the host $host_said)"
fi
timeout 60 tail --pid="$host_pid" -f /dev/null || fail "the host still runs 60 s after WM_CLOSE"
status=0
wait "$host_pid" || status=$?
((status == 0)) || fail "the host ended with status $status after WM_CLOSE"
[ ! -s "$work/host.err" ] || fail "the host wrote to stderr: $(cat "$work/host.err")"

pass "at $dpi DPI: one window '$PRODUCT_NAME', client $(value client) centred, icons $x_icon_sizes, background $background, never below $(scaled 1024)x$(scaled 640), WM_CLOSE -> 0"
