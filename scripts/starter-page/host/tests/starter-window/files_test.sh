#!/usr/bin/env bash
# The starter page in the real window: "Salvar lista…" writes the list the user typed to the
# file the dialog answers, line by line, and "Abrir lista…" reads a file back as the list.
# The dialog answers a prepared path (a switch of the test build only).
# Sourced from the host's window tests, beside which scripts/remove-demo puts this folder.
# shellcheck source=host/tests/gtk/lib.sh
. "$(dirname "$0")/../gtk/lib.sh"
# shellcheck source=host/tests/gtk/steps.sh
. "$(dirname "$0")/../gtk/steps.sh"

dialog="$work/dialog-answer"
export ORVALUNE_PROBE_DIALOG_FILE=$dialog
start_display
start_stepped_host "$ORVALUNE_PROBE"

# shellcheck disable=SC2016 # the page's script
button='const [name] = NAMES;
const button = [...document.querySelectorAll("button")].find((b) => b.textContent === name);
if (!button || button.disabled) return "no enabled button " + name;
const box = button.getBoundingClientRect();
return `${Math.round(box.x + box.width / 2)} ${Math.round(box.y + box.height / 2)}`;'
# click_button <name>: a real click on the button of that text.
click_button() {
  step "button-$step_count" "${button/NAMES/[\"$1\"]}" || fail "$answer"
  [[ $answer =~ ^\"[0-9]+\ [0-9]+\"$ ]] || fail "$answer"
  # shellcheck disable=SC2086 # "x y" are two arguments
  xdotool mousemove --window "$window" ${answer//\"/} click 1
}
status='for (let i = 0; i < 200 && !document.querySelector("[role=status]").textContent; i++)
  await new Promise((done) => setTimeout(done, 20));
const text = document.querySelector("[role=status]").textContent;
document.querySelector("[role=status]").textContent = "";
return [text, [...document.querySelectorAll("li")].map((item) => item.textContent)];'

# Typed for real, in ASCII: xdotool's way to type other letters (a key remapped for a moment)
# loses some of them on a busy machine. Text beyond ASCII is window.commands' to check.
centres field new-item
click new-item
xdotool type --delay 20 'Comprar pao'
xdotool key Return
xdotool type --delay 20 'Cafe'
xdotool key Return

printf '%s' "$work/lista.txt" >"$dialog"
click_button 'Salvar lista…'
step saved "$status" || fail "$answer"
[ "$answer" = '["Lista salva em lista.txt.",["Comprar pao","Cafe"]]' ] || fail "after saving: $answer"
cmp <(printf 'Comprar pao\nCafe\n') "$work/lista.txt" || fail "the file holds $(od -c "$work/lista.txt")"

printf 'Um\nDois — 2\n' >"$work/outra.txt"
printf '%s' "$work/outra.txt" >"$dialog"
click_button 'Abrir lista…'
step opened "$status" || fail "$answer"
[ "$answer" = '["Lista aberta de outra.txt.",["Um","Dois — 2"]]' ] || fail "after opening: $answer"

close_as_user "$window"
pass "the list typed is saved line by line to the chosen file, and a file opened becomes the list"
