#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The door on WebView2: the test build of the program (every built-in command and the
# tests' own, tests/test_commands.cpp) against the stand-in runtime, which raises
# web messages from a table of cases and records what the program posts back. Web messages
# are on and host objects off; a good call is answered with its own id, an unknown command
# and bad arguments with their codes; a message from another origin, from a look-alike host,
# from a frame or that is not a string is answered with nothing and never acted on; the
# page hears an event as data; a reload drops the old page's call; file.saveAs writes the
# file the dialog picked byte for byte, and a cancelled dialog answers null and writes
# nothing; a message over 1 MiB is answered too_large, and 1,000 calls in flight at once
# each with its own id; a second launch reaches the page once as app.secondLaunch; a call
# in flight when the window closes is answered cancelled. The door's counts at close agree,
# and a runtime too old for the newer interfaces answers too. Then the system's own dialogs
# (wine's common item dialog, owned by the window), answered by a driver as a user does:
# a save writes the file named in the dialog, an open reads it back, a cancel writes nothing.
#
# Environment: COMMANDS_HOST, FAKE_LOADER, WEBVIEW_DRIVER, WINDOW_PROBE, FILE_DIALOG_DRIVER,
# IDENTIFIER, WINE_RUN and WINEPREFIX.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

readonly origin='http://orvalune.localhost'
readonly page="$origin/index.html"
run() { "$WINE_RUN" "$WINEPREFIX" "$@" </dev/null; }
# call <id> <command> <arguments>: the envelope the page's client sends.
call() { printf '{"v":1,"id":%s,"cmd":"%s","args":%s}' "$1" "$2" "$3"; }

start_desktop
mkdir "$work/app" "$work/files"
cp "$COMMANDS_HOST" "$FAKE_LOADER" "$work/app/"
# What the test build's save dialog answers: the path in this file, or a cancel when empty.
export ORVALUNE_PROBE_DIALOG_FILE
ORVALUNE_PROBE_DIALOG_FILE=$(in_windows "$work/dialog.txt")
: >"$work/dialog.txt"

start_served "$COMMANDS_HOST"
for setting in 'IsWebMessageEnabled 1' 'AreHostObjectsAllowed 0'; do expect "setting $setting"; done
(($(grep -c '^setting ' "$calls") == 12)) || fail "other settings: $(grep '^setting ' "$calls" | tr '\n' ';')"
expect 'handler WebMessageReceived'
expect 'handler ContentLoading'
! said 'handler FrameCreated' || fail "frames' messages are listened to"

raise_cases "call top $page string $(call 1 test.echo '{"text":"Olá, \"quadro\" ✓"}') => posted {\"id\":1,\"ok\":true,\"value\":{\"text\":\"Olá, \\\"quadro\\\" ✓\"}}
call top $page string $(call 2 nada.disso '{}') => posted {\"id\":2,\"ok\":false,\"error\":{\"code\":\"unknown_command\",\"message\":\"no such command\"}}
call top $page string $(call 3 test.echo '{"text":7}') => posted {\"id\":3,\"ok\":false,\"error\":{\"code\":\"bad_arguments\",\"message\":\"argument \\\"text\\\" must be a string\"}}
call top $page string $(call 4 test.echo '{"texto":"a"}') => posted {\"id\":4,\"ok\":false,\"error\":{\"code\":\"bad_arguments\",\"message\":\"an argument this command does not take\"}}
send top https://example.com/ string $(call 5 test.emit '{"text":"de fora"}') => nothing posted
send top http://orvalune.localhost.example/index.html string $(call 6 test.emit '{"text":"parecido"}') => nothing posted
send top about:blank string $(call 7 test.emit '{"text":"em branco"}') => nothing posted
send top $page json $(call 8 test.emit '{"text":"objeto"}') => nothing posted
send frame $origin/quadro.html string $(call 10 test.emit '{"text":"moldura"}') => no handler hears it
send frame https://example.com/anuncio string $(call 11 test.emit '{"text":"anuncio"}') => no handler hears it
call top $page string $(call 12 test.emit '{"text":"evento"}') => posted {\"event\":\"test.event\",\"value\":{\"text\":\"evento\"}} | {\"id\":12,\"ok\":true,\"value\":null}
send top $page string $(call 13 test.hold '{}') => nothing posted
navigation script reload $page => went on
call top $page string $(call 14 test.release '{}') => posted {\"id\":14,\"ok\":true,\"value\":{\"released\":1}}"

# The file the user picks in the save dialog, written whole; a cancel writes nothing.
saved=$work/files/lista.txt
in_windows "$saved" >"$work/dialog.txt"
raise_cases "call top $page string $(call 15 file.saveAs '{"suggestedName":"lista.txt","text":"Comprar pão\nLer ✓\n"}') => posted {\"id\":15,\"ok\":true,\"value\":{\"name\":\"lista.txt\"}}"
expect 'dialog: save lista.txt'
[ "$(od -An -tx1 "$saved")" = "$(printf 'Comprar p\xc3\xa3o\nLer \xe2\x9c\x93\n' | od -An -tx1)" ] ||
  fail "the saved file holds: $(od -c "$saved" 2>&1 | head -n 3)"
: >"$work/dialog.txt"
raise_cases "call top $page string $(call 16 file.saveAs '{"suggestedName":"outra.txt","text":"nada"}') => posted {\"id\":16,\"ok\":true,\"value\":null}"
[ "$(ls "$work/files")" = lista.txt ] || fail "a cancelled save wrote: $(ls "$work/files")"

# A message over the door's limit of 1 MiB is refused before it is read, answered by the id
# its beginning gives; 1,000 calls in flight at once are each answered with their own id.
raise_cases "call top $page string $(call 18 test.echo '{"text":"<x*1048576>"}') => posted {\"id\":18,\"ok\":false,\"error\":{\"code\":\"too_large\",\"message\":\"the message is too large\"}}
burst 1000 $page $(call @n@ test.echo '{"text":"@n@"}') => posted 1000 for 1000 ids: 1000 × {\"id\":@n@,\"ok\":true,\"value\":{\"text\":\"@n@\"}}"

# A later launch hands itself over and brings the window forward; the page, whose product
# lists app.secondLaunch, hears it once, as data that says nothing of that launch.
status=0
timeout 60 "$WINE_RUN" "$WINEPREFIX" "$work/app/$(basename "$COMMANDS_HOST")" </dev/null \
  >"$work/second.out" 2>"$work/second.err" || status=$?
((status == 0)) || fail "the second launch ended with status $status: $(cat "$work/second.err")"
# shellcheck disable=SC2317 # called through eventually
heard_launch() { grep -qxF 'posted {"event":"app.secondLaunch","value":{}}' "$calls"; }
eventually 30 heard_launch || fail "the page did not hear the second launch: $(grep '^posted {"event"' "$calls" | tr '\n' ';')"

# A call still in flight when the window closes hears that it was cancelled.
raise_cases "send top $page string $(call 17 test.hold '{}') => nothing posted"
close_app
ended_clean
expect 'posted {"id":17,"ok":false,"error":{"code":"cancelled","message":"the window closed"}}'
# Nothing else was posted, not even later: one message for each call answered, one for each
# event (the page's own and the second launch).
posted=$(grep -c '^posted ' "$calls")
((posted == 1012)) || fail "posted $posted messages, expected 1012: $(grep '^posted ' "$calls" | grep -v '"text":"[0-9]*"' | tr '\n' ';')"
launches=$(grep -cxF 'posted {"event":"app.secondLaunch","value":{}}' "$calls")
((launches == 1)) || fail "the second launch was heard $launches times"
! grep -q '^posted as a string' "$calls" || fail "an answer went as a string"
expect 'door: answered 1010, refused senders 3, unanswerable 0, dropped 1'
echo "--- the stand-in runtime's answers"
grep '^answer ' "$calls"

# A runtime from before ICoreWebView2_4 and the newer settings has web messages all the same.
# This run shows the system's own dialogs (wine's common item dialog), which a driver answers
# as a user does: a name typed into the dialog's field and OK pressed, or Cancel.
unset ORVALUNE_PROBE_DIALOG_FILE
start_served "$COMMANDS_HOST" old
expect 'setting IsWebMessageEnabled 1'
raise_cases "call top $page string $(call 1 test.echo '{"text":"antigo"}') => posted {\"id\":1,\"ok\":true,\"value\":{\"text\":\"antigo\"}}"

# answer_dialog <call> <path>|cancel <the answer posted>: the call raised while the driver
# waits for its dialog; the dialog's title, name field and owner in $dialog_said. (Under wine
# the name field reads empty once the dialog shows, although the program set the suggested
# name before showing it: the suggested name is checked by the test build's dialog above,
# and what Windows shows in the field only by a user on Windows.)
answer_dialog() {
  "$WINE_RUN" "$WINEPREFIX" "$FILE_DIALOG_DRIVER" 60 "$2" </dev/null >"$work/driver.out" 2>"$work/driver.err" &
  local driver=$!
  started+=("$driver")
  # The dialog is shown by work the window's loop runs while the call waits for its answer.
  raise_cases "call top $page string $1 => posted $3"
  wait "$driver" || fail "the driver found no dialog: $(cat "$work/driver.err")"
  dialog_said=$(tr -d '\r' <"$work/driver.out")
}
real=$work/files/real.txt
answer_dialog "$(call 2 file.saveAs '{"suggestedName":"lista real.txt","text":"Pão\nLer ✓\n"}')" \
  "$(in_windows "$real")" '{"id":2,"ok":true,"value":{"name":"real.txt"}}'
grep -qx "owner: $IDENTIFIER" <<<"$dialog_said" || fail "the save dialog is not owned by the window: $dialog_said"
[ "$(od -An -tx1 "$real")" = "$(printf 'P\xc3\xa3o\nLer \xe2\x9c\x93\n' | od -An -tx1)" ] ||
  fail "the file saved through the dialog holds: $(od -c "$real" 2>&1 | head -n 3)"
answer_dialog "$(call 3 file.open '{"filters":["*.txt"]}')" "$(in_windows "$real")" \
  '{"id":3,"ok":true,"value":{"name":"real.txt","text":"Pão\nLer ✓\n"}}'
grep -qx "owner: $IDENTIFIER" <<<"$dialog_said" || fail "the open dialog is not owned by the window: $dialog_said"
answer_dialog "$(call 4 file.saveAs '{"suggestedName":"nada.txt","text":"nada"}')" cancel \
  '{"id":4,"ok":true,"value":null}'
[ "$(ls "$work/files")" = "$(printf 'lista.txt\nreal.txt')" ] || fail "a cancelled dialog wrote: $(ls "$work/files")"
close_app
ended_clean
pass "web messages on with host objects off; calls answered by id, unknown commands and bad arguments by code; other origins, frames and non-string messages unanswered; an event as data; a reload drops the old page's call; a save writes the picked file whole, a cancel nothing; over 1 MiB too_large; 1,000 in flight each answered by id; a second launch heard once; an old runtime answers; wine's own dialogs save, open and cancel"
