#!/usr/bin/env bash
# The window is a program's, not a browser tab: on the test page, links the user presses to
# the web or to mail (also into a new window, and a window.open of a click) reach the
# desktop's handler and the page stays; a link or a click to a file, and whatever a script
# reaches without the user, go nowhere; back, reload, print, find, zoom and the inspector's
# keys do nothing while the field's editing keys work; permissions are refused without a
# prompt. The page's own navigations still load; once there is a page to go back to, the
# mouse's back and forward buttons, the keys and a script's history.back() lead nowhere. A
# marker in the page's memory shows that it was never replaced.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/handler.sh"
. "$(dirname "$0")/steps.sh"

start_display
start_stepped_host "$ORVALUNE_PROBE"

marked='window.lockdownMarker = "kept"; return true;'
still='return [window.lockdownMarker ?? "gone", location.href];'
kept='["kept","orvalune://localhost/index.html"]'
step mark "$marked" || fail "$answer"

# Other windows on the screen (a print dialog, an inspector, a prompt).
windows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
windows_at_start=$(windows)

centres where link-web link-mail link-new-window link-file open-window go-to-file text-field \
  open-dialog
for target in link-web link-mail link-new-window link-file open-window go-to-file; do
  click "$target"
  sleep 0.5
  step "after-$target" "$still" || fail "$target: $answer"
  [ "$answer" = "$kept" ] || fail "the page left after a click on $target: $answer"
done

# Without the user: each attempt waits out the click that ran the step (WebKit lets a
# gesture through timers of up to a second).
step by-script 'const later = (ms) => new Promise((done) => setTimeout(done, ms));
const attempts = [
  () => { location.href = "https://example.com/handed-out/script"; },
  () => { window.open("https://example.com/handed-out/script-window"); },
  () => { location.href = "mailto:ana@example.com?subject=script"; },
  () => { location.href = "file:///etc/hostname"; },
  () => { location.href = "data:text/html,replaced"; },
  () => { location.href = URL.createObjectURL(new Blob(["replaced"], { type: "text/html" })); },
  () => { location.href = "orvalune://localhost.example/"; },
  () => { history.back(); },
];
for (const attempt of attempts) {
  await later(1100);
  attempt();
}
await later(1500);
return [window.lockdownMarker ?? "gone", location.href];' || fail "$answer"
[ "$answer" = "$kept" ] || fail "a script's navigation replaced the page: $answer"

step permissions 'const geolocation = await new Promise((done) =>
  navigator.geolocation.getCurrentPosition(() => done("granted"), (error) => done(error.code)));
const notification = await Notification.requestPermission();
const media = await (navigator.mediaDevices?.getUserMedia({ video: true }) ?? Promise.reject(new Error("none")))
  .then(() => "granted", (error) => error.name);
const state = (await navigator.permissions.query({ name: "geolocation" })).state;
return [geolocation, notification, media === "granted" ? media : "refused", state];' ||
  fail "$answer"
[ "$answer" = '[1,"denied","refused","denied"]' ] ||
  fail "geolocation, notifications, camera and the permission's state: $answer, expected refused"

# The browser's keys, in the field and outside it, then editing keys in the field.
click text-field
xdotool type --delay 50 'abc'
browser_keys=(F5 ctrl+r ctrl+shift+r ctrl+F5 ctrl+p ctrl+f F3 ctrl+s alt+Left alt+Right
  ctrl+plus ctrl+minus ctrl+0 F12 ctrl+shift+i ctrl+shift+j ctrl+shift+c ctrl+u)
press "${browser_keys[@]}"
xdotool keydown ctrl click 4 click 5 click 5 keyup ctrl
press BackSpace ctrl+a ctrl+c Right ctrl+v Home Delete
click open-dialog
press Escape BackSpace alt+Left
sleep 1
# "abc", Backspace: "ab"; select all, copy, paste after it: "abab"; Home, Delete: "bab". A
# busy machine may hand the page its keys late, so the page is asked again until then.
# shellcheck disable=SC2317 # called through eventually
after_keys() {
  step "after-keys-$step_count" 'return [window.lockdownMarker ?? "gone", location.href,
  document.getElementById("text-field").value, window.innerWidth, visualViewport.scale];' &&
    [ "$answer" = '["kept","orvalune://localhost/index.html","bab",1280,1]' ]
}
eventually 60 after_keys || fail "after the browser's keys and the field's editing keys: $answer"
(($(windows) == windows_at_start)) || fail "a key opened a window: $(windows) windows, $windows_at_start before"

expected=$'https://example.com/handed-out/link\nhttps://example.com/handed-out/new-window\nhttps://example.com/handed-out/window-open\nmailto:ana@example.com?subject=handed-out'
eventually 60 test "$(handed_out)" = "$expected" ||
  fail "the desktop's handler got: $(handed_out | tr '\n' ' ')"

# The page's own navigations load: a script's reload, then a link on the origin.
step reload 'setTimeout(() => location.reload(), 1100); return true;' || fail "$answer"
# shellcheck disable=SC2317 # called through eventually
reloaded() {
  step "reloaded-$step_count" "$still" && [ "$answer" = '["gone","orvalune://localhost/index.html"]' ]
}
eventually 30 reloaded || fail "the page's own reload: $answer"
step own-link 'setTimeout(() => { location.href = "/index.html?again"; }, 1100); return true;' ||
  fail "$answer"
# shellcheck disable=SC2317 # called through eventually
navigated() {
  step "navigated-$step_count" "$still" && [ "$answer" = '["gone","orvalune://localhost/index.html?again"]' ]
}
eventually 30 navigated || fail "the page's own navigation: $answer"

# Back and forward, now that there is a page to go back to: the mouse's side buttons over
# the page (which still gets their clicks), the keys, and a script.
step history-marked 'window.lockdownMarker = "kept";
window.sideClicks = [];
addEventListener("mouseup", (event) => window.sideClicks.push(event.button));
return true;' || fail "$answer"
# shellcheck disable=SC2086 # "x y" are two arguments
xdotool mousemove --window "$window" ${at[text-field]} click 8
sleep 0.5
xdotool click 9
press alt+Left alt+Right
step history-by-script 'setTimeout(() => history.back(), 1100); return true;' || fail "$answer"
sleep 2
# shellcheck disable=SC2317 # called through eventually
after_history() {
  step "after-history-$step_count" 'return [window.lockdownMarker ?? "gone", location.href, window.sideClicks.length];' &&
    [ "$answer" = '["kept","orvalune://localhost/index.html?again",2]' ]
}
eventually 60 after_history ||
  fail "after the mouse's back and forward buttons, Alt+Left, Alt+Right and history.back(): $answer"

close_as_user "$window"
pass "web and mail links, a new window's and window.open's address handed out; files, scripts, history, browser keys and permissions refused; the page's own reload and links load; back and forward by mouse, keys and script lead nowhere"
