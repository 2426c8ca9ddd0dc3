#!/usr/bin/env bash
# The door between the page and the host in the real window, on the test host (which lists
# the built-in commands and a few of its own): answers with their own ids, the refusals,
# 1,000 calls in flight, an event from the host delivered as data, a reload that drops the
# old page's calls, and file.saveAs and file.open with the dialog answered by a prepared path
# (a switch of the test build only): the file written byte for byte, a cancelled dialog that
# writes nothing, a failed write that leaves the old file whole.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/steps.sh"

dialog="$work/dialog-answer"
: >"$dialog"
export ORVALUNE_PROBE_DIALOG_FILE=$dialog
files="$work/files"
mkdir "$files"

# The page's side, as the client writes it: one call, its answer parsed.
call='let nextId = 1;
const send = (cmd, args, id = nextId++) =>
  window.webkit.messageHandlers.host.postMessage(JSON.stringify({ v: 1, id, cmd, args })).then(JSON.parse);
const brief = (answer) => answer.ok ? ["ok", answer.id, answer.value] : [answer.error.code, answer.id];'

start_display
# A product that lists commands registers exactly one handler, under the client's name.
export RECORD_HANDLERS="$work/handlers"
: >"$RECORD_HANDLERS"
ORVALUNE_PROBE_STEPS=$steps LD_PRELOAD=$RECORD_HANDLERS_LIBRARY start_host "$ORVALUNE_PROBE" host
window=$(wait_for_window) || fail "no window titled $WINDOW_TITLE appeared"
eventually 60 painted "$window" || fail "the page never painted"
[ "$(cat "$RECORD_HANDLERS")" = host ] || fail "the handlers registered: $(cat "$RECORD_HANDLERS")"

step answers "$call
const results = [];
results.push(brief(await send(\"test.echo\", { text: \"olá \\u2014 \\ud83d\\ude00\" })));
results.push(brief(await send(\"test.nothing\", {})));
results.push(brief(await send(\"test.echo\", { text: 5 })));
results.push(brief(await send(\"test.echo\", { text: \"x\", more: 1 })));
results.push(brief(await send(\"test.echo\", { text: \"x\".repeat(1 << 20) })));
const info = await send(\"app.info\", {});
results.push([info.id, info.value.name, info.value.version, info.value.identifier]);
return results;" || fail "$answer"
expected="[[\"ok\",1,{\"text\":\"olá — 😀\"}],[\"unknown_command\",2],[\"bad_arguments\",3],[\"bad_arguments\",4],[\"too_large\",5],[6,\"$PRODUCT_NAME\",\"$(sed -n 's/^project([^ ]* VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../../CMakeLists.txt")\",\"$IDENTIFIER\"]]"
[ "$answer" = "$expected" ] || fail "answers: $answer, expected $expected"

step in-flight "$call
const calls = Array.from({ length: 1000 }, (_, i) => send(\"test.echo\", { text: String(i) }, 5000 + i));
const answers = await Promise.all(calls);
return answers.filter((a, i) => a.ok && a.id === 5000 + i && a.value.text === String(i)).length;" ||
  fail "$answer"
[ "$answer" = 1000 ] || fail "of 1,000 calls in flight, $answer got their own answer"

step event "$call
const heard = [];
window.__hostEvent = (text) => heard.push(text);
await send(\"test.emit\", { text: '\"); alert(1); (\"</script>' });
for (let i = 0; i < 200 && heard.length === 0; i++) await new Promise((done) => setTimeout(done, 10));
return heard;" || fail "$answer"
[ "$answer" = '["{\"event\":\"test.event\",\"value\":{\"text\":\"\\\"); alert(1); (\\\"</script>\"}}"]' ] ||
  fail "the event reached the page as $answer"

# A call the host holds, then a reload: the new page works, and the old page's answer,
# given once the new page releases it, goes nowhere.
step hold "$call
send(\"test.hold\", {});
setTimeout(() => location.reload(), 100);
return true;" || fail "$answer"
# shellcheck disable=SC2317 # called through eventually
reloaded() {
  step "reloaded-$step_count" 'return window.__hostEvent === undefined && document.readyState === "complete";' &&
    [ "$answer" = true ]
}
eventually 30 reloaded || fail "the page did not reload: $answer"
step released "$call
return [brief(await send(\"test.release\", {})), brief(await send(\"test.echo\", { text: \"again\" }))];" ||
  fail "$answer"
[ "$answer" = '[["ok",1,{"released":1}],["ok",2,{"text":"again"}]]' ] ||
  fail "after the reload: $answer"

# file.saveAs: written byte for byte (a NUL, a line break, text beyond the BMP), the old
# file replaced whole.
text='linha 1\nsegunda — ✓ 😀\u0000fim'
printf 'an older and longer list than the new one\n' >"$files/lista.txt"
printf '%s' "$files/lista.txt" >"$dialog"
step save "$call
return brief(await send(\"file.saveAs\", { suggestedName: \"Minha lista.txt\", text: \"$text\" }));" ||
  fail "$answer"
[ "$answer" = '["ok",1,{"name":"lista.txt"}]' ] || fail "file.saveAs answered $answer"
grep -qx 'dialog: save Minha lista.txt' "$work/host.out" || fail "the dialog was not asked with the suggested name"
cmp <(printf 'linha 1\nsegunda — ✓ 😀\0fim') "$files/lista.txt" ||
  fail "the file holds $(od -c "$files/lista.txt" | head -5)"
[ "$(ls -A "$files")" = lista.txt ] || fail "left beside the file: $(ls -A "$files")"

step open "$call
const opened = await send(\"file.open\", { filters: [\"*.txt\"] });
return [opened.id, opened.value.name, opened.value.text];" || fail "$answer"
[ "$answer" = '[1,"lista.txt","linha 1\nsegunda — ✓ 😀\u0000fim"]' ] ||
  fail "file.open answered $answer"

# The user cancels: null, nothing written.
: >"$dialog"
step cancel "$call
return [brief(await send(\"file.saveAs\", { suggestedName: \"b.txt\", text: \"x\" })), brief(await send(\"file.open\", { filters: [] }))];" ||
  fail "$answer"
[ "$answer" = '[["ok",1,null],["ok",2,null]]' ] || fail "a cancelled dialog answered $answer"
[ "$(ls -A "$files")" = lista.txt ] || fail "a cancelled dialog wrote: $(ls -A "$files")"

# A folder that refuses writing (a file where the folder should be: the tests run as root,
# whom a read-only folder does not stop) gives failed, and the old file stays whole.
cp "$files/lista.txt" "$work/before"
printf '%s' "$files/lista.txt/inner.txt" >"$dialog"
step failed "$call
return brief(await send(\"file.saveAs\", { suggestedName: \"c.txt\", text: \"novo\" }));" || fail "$answer"
[ "$answer" = '["failed",1]' ] || fail "a write the folder refuses answered $answer"
cmp "$work/before" "$files/lista.txt" || fail "the old file changed"

close_as_user "$window"
grep -q '^door: .* refused senders 0, unanswerable 0, dropped 1$' "$work/host.out" ||
  fail "the door's counts: $(grep '^door:' "$work/host.out")"
pass "one handler, host; answers with their own ids; unknown, ill-typed and too large refused; 1,000 in flight; an event as data; a reload drops the old page's call; saveAs and open through the dialog, byte for byte; cancel writes nothing; a refused write keeps the old file"
