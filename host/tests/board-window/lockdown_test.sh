#!/usr/bin/env bash
# The user's story in the real window: open the project "Produto", complete a task, then
# right-click the board, press F5, Ctrl+R and Alt+Left, and drop a file and a link from a
# file manager onto the window: the project stays open and the task complete. The board
# offers no context menu; the task editor's title field offers its editing entries only.
# A page that handles drops itself still gets the drop event (what it carries is pinned by
# window/drop_test.sh).
# The shipped executable then shows the same: no menu on the board, the same screen after
# the keys. With LOCKDOWN_MENU_SHOT set to a file name, the field's menu is kept there as
# a screenshot of the whole screen.
. "$(dirname "$0")/../gtk/lib.sh"
. "$(dirname "$0")/../gtk/handler.sh"
. "$(dirname "$0")/../gtk/steps.sh"

start_display
start_stepped_host "$ORVALUNE_PROBE"

# Entries a field's menu may hold, by WebKit's stock action names.
editing='^(cut|copy|paste|paste-as-plain-text|delete|select-all|input-methods|unicode|insert-emoji|spelling-guess|no-guesses-found|ignore-spelling|learn-spelling|ignore-grammar|\|)$'

# Mapped windows on the screen: a context menu is one of its own.
mapped() { xwininfo -root -children | grep -c 'IsViewable\|"' || true; }
menus() { grep -c '^menu:' "$work/host.out" || true; }

# shellcheck disable=SC2016 # the page's script, not the shell's
helpers='const $ = (selector) => document.querySelector(selector);
const until = async (what, condition) => {
  for (const end = Date.now() + 60000; Date.now() < end && !condition(); )
    await new Promise((done) => setTimeout(done, 50));
  if (!condition()) throw new Error(`gave up waiting for ${what}`);
};
const centre = (element) => {
  const box = element.getBoundingClientRect();
  return [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)];
};'
# The project open, the task complete, the marker in the page's memory: what must survive.
state="$helpers
return [window.lockdownMarker ?? \"gone\", \$(\"main h1\")?.textContent ?? \"no project\",
  [...document.querySelectorAll(\"article.card.done\")].map((card) => card.ariaLabel).join(\";\")];"

step find-project "$helpers
await until('the board', () => \$('.board-nav button'));
const produto = [...document.querySelectorAll('.board-nav button')]
  .find((button) => button.textContent.includes('Produto'));
return centre(produto).join(' ');" || fail "$answer"
read -r project_x project_y <<<"${answer//\"/}"
xdotool mousemove --window "$window" "$project_x" "$project_y" click 1

step find-task "$helpers
await until('the project', () => \$('main h1')?.textContent === 'Produto');
window.lockdownMarker = 'kept';
window.contextMenus = 0;
addEventListener('contextmenu', () => window.contextMenus++);
const card = [...document.querySelectorAll('article.card')].find((card) => !card.matches('.done'));
window.completedTask = card.ariaLabel;
const board = \$('main').getBoundingClientRect();
return [...centre(card.querySelector('.card-complete')), Math.round(board.right - 20),
  Math.round(board.bottom - 20), card.ariaLabel].join(' ');" || fail "$answer"
read -r complete_x complete_y board_x board_y task <<<"${answer//\"/}"
xdotool mousemove --window "$window" "$complete_x" "$complete_y" click 1

step completed "$state" || fail "$answer"
completed=$answer
[[ $completed == '["kept","Produto",'*"$task"* ]] || fail "the task was not completed: $completed"

# The board: the page hears the right-click, and no menu opens.
windows_before=$(mapped)
xdotool mousemove --window "$window" "$board_x" "$board_y" click 3
sleep 1
step board-menu 'return window.contextMenus;' || fail "$answer"
[ "$answer" = 1 ] || fail "the right-click never reached the page: $answer"
(($(menus) == 0)) || fail "the board offered a menu: $(grep '^menu:' "$work/host.out")"
(($(mapped) == windows_before)) || fail "a window opened on a right-click on the board"
xdotool key Escape

# The task editor's title field: its editing entries, nothing else.
step find-card "$helpers
const card = [...document.querySelectorAll('article.card')]
  .find((card) => card.ariaLabel === window.completedTask);
return centre(card.querySelector('.card-open')).join(' ');" || fail "$answer"
read -r x y <<<"${answer//\"/}"
xdotool mousemove --window "$window" "$x" "$y" click 1
step find-title "$helpers
await until('the task editor', () => \$('dialog[open] input[type=text]'));
return centre(\$('dialog[open] input[type=text]')).join(' ');" || fail "$answer"
read -r x y <<<"${answer//\"/}"
xdotool mousemove --window "$window" "$x" "$y"
sleep 1
xdotool click 3
eventually 60 test "$(menus)" = 1 || fail "no menu in the title field"
menu=$(grep '^menu:' "$work/host.out" | sed 's/^menu: //')
for entry in $menu; do
  [[ $entry =~ $editing ]] || fail "the title field's menu offers '$entry': $menu"
done
[[ " $menu " == *" paste "* && " $menu " == *" select-all "* ]] ||
  fail "the title field's menu lacks paste or select all: $menu"
(($(mapped) > windows_before)) || fail "the title field's menu is not on the screen"
if [ -n "${LOCKDOWN_MENU_SHOT:-}" ]; then
  sleep 0.5
  import -window root "$LOCKDOWN_MENU_SHOT"
fi
xdotool key Escape
sleep 0.3
xdotool key Escape
step editor-closed "$helpers
await until('the editor to close', () => !\$('dialog[open]'));
return true;" || fail "$answer"

# The browser's keys, and a file and a link dropped as a file manager drops them.
press F5 ctrl+r alt+Left
echo notes >"$work/notes.txt"
drop() {
  "$DRAG_SOURCE" "$@" >"$work/drag.out" 2>"$work/drag.err" &
  local source=$!
  started+=("$source")
  eventually 60 grep -q ready "$work/drag.out" || fail "the drag source did not start"
  xdotool mousemove 100 50 mousedown 1
  local point
  for point in "120 60" "300 200" "600 400" "900 500" "960 540"; do
    # shellcheck disable=SC2086 # "x y"
    xdotool mousemove $point
    sleep 0.2
  done
  xdotool mouseup 1
  timeout 60 tail --pid="$source" -f /dev/null || fail "the drag never ended"
}
drop "file://$work/notes.txt"
drop "https://example.com/dropped"
sleep 1
step after "$state" || fail "$answer"
[ "$answer" = "$completed" ] || fail "after the keys and the drops: $answer, before: $completed"
[ -z "$(handed_out)" ] || fail "a drop was handed out: $(handed_out)"

# A page that takes drops itself still gets the drop event.
step accept-drops "addEventListener('dragover', (event) => event.preventDefault());
addEventListener('drop', (event) => {
  event.preventDefault();
  // WebKitGTK hands the page the dropped file's address as a link, not as a file.
  const data = event.dataTransfer;
  window.dropped =
    [...data.files].some((file) => file.name === 'notes.txt') ||
    data.types.some((type) => data.getData(type).includes('notes.txt'));
});
return true;" || fail "$answer"
drop "file://$work/notes.txt"
step dropped 'return window.dropped ?? null;' || fail "$answer"
[ "$answer" = true ] || fail "the page's own drop handler did not get the file: $answer"
close_as_user "$window"

# The shipped executable, driven the same way: no menu on the board, and the same screen
# after the browser's keys.
start_host "$ORVALUNE" shipped
window=$(wait_for_window) || fail "the shipped executable showed no window"
eventually 60 painted "$window" || fail "the shipped executable's page never painted"

settle home
xdotool mousemove --window "$window" "$project_x" "$project_y" click 1
changed_from home opened "the shipped executable showed no project"
xdotool mousemove --window "$window" "$complete_x" "$complete_y" click 1
windows_before=$(mapped)
xdotool mousemove --window "$window" "$board_x" "$board_y" click 3
sleep 1
(($(mapped) == windows_before)) || fail "the shipped executable opened a menu on the board"
xdotool key Escape
changed_from opened completed "the shipped executable showed no completed task"
(($(differing_pixels home opened) > 0 && $(differing_pixels opened completed) > 0)) ||
  fail "the shipped executable showed no project or no completed task"
press F5 ctrl+r alt+Left
sleep 2
settle after-keys
changed=$(differing_pixels completed after-keys)
((changed == 0)) || fail "the shipped executable's screen changed by $changed pixels after the keys"
close_as_user "$window"

pass "project open and task complete after right-click, F5, Ctrl+R, Alt+Left and two drops; the field's menu: $menu"
