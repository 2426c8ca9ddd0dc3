#!/usr/bin/env bash
# `make dev`'s two parts: Vite's development server on 127.0.0.1:5173, with the project's
# Vite configuration, and the development build of the host, which opens it. The server
# serves a private copy of the host's test page (fixture-web/) rather than web/, so the
# test holds whatever front end the product has. An edit to the page's script and then to
# its style sheet each show in the open window, while the same host process keeps running.
#
# Environment: ORVALUNE_DEV (the development build of the host), SOURCE_DIR (the project),
# SCRATCH_DIR (a folder inside the project, so the copy resolves node_modules there) and
# WINDOW_TITLE.
. "$(dirname "$0")/../gtk/lib.sh"

readonly dev_address=http://127.0.0.1:5173/
readonly marker='#ff00ff'

copy=$(mktemp -d -p "$SCRATCH_DIR" hot-reload.XXXXXX)
trap 'cleanup; rm -rf "$copy"' EXIT
cp -r "$SOURCE_DIR/host/tests/fixture-web" "$copy/web"

if curl -s -o /dev/null "$dev_address"; then
  fail "something already answers on $dev_address (is make dev running?)"
fi

# Vite's own configuration, with the copy as its root and a cache of its own.
(cd "$SOURCE_DIR" && exec node --input-type=module -e '
  import { createServer } from "vite";
  const [configFile, root, cacheDir] = process.argv.slice(1);
  const server = await createServer({ configFile, root, cacheDir, clearScreen: false });
  await server.listen();
' "$SOURCE_DIR/vite.config.ts" "$copy/web" "$copy/vite-cache") >"$work/vite.out" 2>"$work/vite.err" &
started+=($!)
eventually 20 curl -s -o /dev/null "$dev_address" || fail "the development server did not answer on $dev_address"

# A hash of the window's pixels, to see when the picture changes.
picture() { import -window "$1" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }

# Pixels of exactly the marker colour, which the page itself never uses.
marker_pixels() {
  { import -window "$1" png:- 2>/dev/null |
    convert png:- -fill black +opaque "$marker" -fill white -opaque "$marker" \
      -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0; } | awk '{ printf "%d", $1 }'
}

# Returns once two pictures taken half a second apart are the same, and prints it.
settled_picture() {
  local previous="" current
  for _ in $(seq 60); do
    current=$(picture "$1")
    [ "$current" = "$previous" ] && { echo "$current"; return 0; }
    previous=$current
    sleep 0.5
  done
  return 1
}

changed() { [ "$(picture "$1")" != "$2" ]; }
shows_marker() { (($(marker_pixels "$1") > 1000)); }

start_display
start_host "$ORVALUNE_DEV" host
window=$(wait_for_window) || fail "no window titled $WINDOW_TITLE appeared"
eventually 60 painted "$window" || fail "the page from $dev_address never painted"
before=$(settled_picture "$window") || fail "the page never settled"

script="$copy/web/assets/fixture.js"
sed -i "s/banner.textContent = 'Host test page';/banner.textContent = 'Edited with the window open';/" "$script"
grep -q 'Edited with the window open' "$script" || fail "the banner's text to edit was not found in $script"
started_at=$(now)
eventually 20 changed "$window" "$before" || fail "the window did not change 20 s after the script's text was edited"
text_after=$(seconds_since "$started_at")

(($(marker_pixels "$window") == 0)) || fail "the page shows $marker before the style sheet is edited"
settled_picture "$window" >/dev/null || fail "the page never settled after the text edit"
printf '\n.fixture-banner { background: %s; }\n' "$marker" >>"$copy/web/assets/fixture.css"
started_at=$(now)
eventually 20 shows_marker "$window" || fail "the style sheet's edit did not show within 20 s"
style_after=$(seconds_since "$started_at")

kill -0 "$host_pid" 2>/dev/null || fail "the host ended: $(cat "$work/host.err")"
[ "$(wait_for_window)" = "$window" ] || fail "the host's window was replaced"

pass "page from $dev_address; a script's text showed ${text_after} s and a style ${style_after} s after the edit, in the same window"
