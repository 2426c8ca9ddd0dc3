#!/usr/bin/env bash
# Files and links dropped onto the real window from another program, as a file manager
# drops them (drag_source.cpp offers text/uri-list), on a page that handles drops itself:
# what the page's drop event carries, pinned, and that no drop navigates, handled or not.
#
# WebKitGTK 2.50 (the security fix of WSA-2025-0009, CVE-2025-13947) no longer lets a page
# read a file dropped from outside: the event comes, with no file in it and the file's
# address withheld from text/uri-list, and only the address as a link's text in text/html.
# Neither the window's lock-down nor the helper takes it away (the same drop without the
# lock-down's handlers is the same): the engine does. A link to the web arrives whole.
# When this test fails because a file arrives, the engine has given drops back: say so in
# the README.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/steps.sh"

start_display
start_stepped_host "$ORVALUNE_PROBE"

# The page's own drop handling, and a marker that a navigation or a reload would take away.
step listen "window.dropMarker = 'same document';
window.drops = [];
addEventListener('dragover', (event) => event.preventDefault());
addEventListener('drop', async (event) => {
  event.preventDefault();
  const data = event.dataTransfer;
  const files = await Promise.all(
    [...data.files].map(async (file) => ({ name: file.name, text: await file.text() })),
  );
  const html = data.getData('text/html');
  window.drops.push({
    types: [...data.types],
    files,
    uriList: data.getData('text/uri-list'),
    linkText: new DOMParser().parseFromString(html, 'text/html').body.textContent.trim(),
  });
});
return true;" || fail "$answer"

# drop <count> <address>: drags the address from the helper onto the middle of the window
# and waits for the page to have heard more than <count> drops. A drag a busy machine lost
# (never started, so never ended, or ended before the window) is made again.
drop() {
  local before=$1 attempt point source
  shift
  for attempt in 1 2 3; do
    rm -f "$work/drag.out"
    "$DRAG_SOURCE" "$@" >"$work/drag.out" 2>"$work/drag.err" &
    source=$!
    started+=("$source")
    eventually 10 grep -q ready "$work/drag.out" || fail "the drag source did not start"
    xdotool mousemove 100 50 mousedown 1
    # GTK starts a drag after the pointer has moved a few pixels while pressed, and follows
    # it by its motion events: the path is walked, not jumped.
    for point in "120 60" "300 200" "600 400" "900 500" "960 540"; do
      # shellcheck disable=SC2086 # "x y"
      xdotool mousemove $point
      sleep 0.2
    done
    xdotool mouseup 1
    if ! timeout 10 tail --pid="$source" -f /dev/null; then
      kill "$source" 2>/dev/null || true
      wait "$source" 2>/dev/null || true
      continue
    fi
    step "heard-$attempt-$before" "for (let i = 0; i < 100 && window.drops.length <= $before; i++)
  await new Promise((done) => setTimeout(done, 50));
return window.drops.length;" || fail "$answer"
    ((answer > before)) && return 0
  done
  fail "the page heard no drop of $* in three drags"
}

printf 'notas do dia\n' >"$work/notas.txt"
drop 0 "file://$work/notas.txt"
drop 1 "https://example.com/dropped"
step dropped 'return [window.dropMarker ?? "replaced", ...window.drops.map((drop) => JSON.stringify(drop))];' ||
  fail "$answer"
expected=$(node -e 'console.log(JSON.stringify(["same document",
  JSON.stringify({ types: ["text/uri-list", "text/html"], files: [], uriList: "", linkText: process.argv[1] }),
  JSON.stringify({ types: ["text/plain", "text/html", "text/uri-list"], files: [], uriList: "https://example.com/dropped\r\n", linkText: "https://example.com/dropped" }),
]))' "file://$work/notas.txt")
[ "$answer" = "$expected" ] || fail "the drops reached the page as $answer, expected $expected"

pass "a dropped file reaches the page's drop event without its file or its address in text/uri-list (WebKitGTK 2.50), a dropped link with its address; neither navigates"
