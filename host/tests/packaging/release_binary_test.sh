#!/usr/bin/env bash
# The delivered executable is hardened as Debian's own programs are, as Debian's
# hardening-check reads it; it has no development mode and no bridge: it holds no address
# of the development server, never connects to it while showing its page, registers no
# script message handler of WebKitGTK (the page's only way to call the host) unless the
# product lists commands, and then exactly one, named host; it holds no test switch for its
# dialogs, and does not write the page's console out.
. "$(dirname "$0")/../gtk/lib.sh"

[ -x "$ORVALUNE" ] || fail "no executable at $ORVALUNE"
command -v hardening-check >/dev/null ||
  fail "hardening-check is missing: apt-get install devscripts (scripts/bootstrap does)"
# Control-flow protection is left out: Debian 12's C library start files carry no CET
# marks, so no program built on it has it, Debian's own included.
hardening=$(hardening-check --nocfprotection "$ORVALUNE" 2>&1) || fail "hardening-check refuses $ORVALUNE:
$hardening"
texts=$(strings -a "$ORVALUNE")
for address in 127.0.0.1:5173 localhost:5173 '[::1]:5173'; do
  ! grep -qF "$address" <<<"$texts" || fail "$ORVALUNE contains $address"
done
! grep -qw 5173 <<<"$texts" || fail "$ORVALUNE contains the development port: $(grep -w 5173 <<<"$texts" | head -3)"

# The test build's dialogs answer a prepared path; the delivered one has only the system's.
! grep -q PROBE <<<"$texts" || fail "$ORVALUNE holds a test switch: $(grep PROBE <<<"$texts" | head -3)"

# The page's console is the development build's (make dev): a delivered program would
# write whatever the page logs to a stream nobody reads, or to the session's journal. It
# could turn it on by the setter or by the property's name.
console=$( (nm -D --undefined-only "$ORVALUNE" | grep -F write_console_messages; grep -F write-console-messages <<<"$texts") || true)
[ -z "$console" ] || fail "$ORVALUNE writes the page's console out: $console"

# Something listens where the development server would, and counts who knocks.
node -e '
  const server = require("node:net").createServer((socket) => {
    console.log("connection");
    socket.destroy();
  });
  server.on("error", (error) => { console.error(error.message); process.exit(1); });
  server.listen(5173, "127.0.0.1", () => console.log("listening"));
' >"$work/listener.out" 2>"$work/listener.err" &
started+=($!)
eventually 5 grep -q listening "$work/listener.out" || fail "cannot listen on 127.0.0.1:5173 (is make dev running?)"

start_display
# Every script message handler the host registers, by name.
export RECORD_HANDLERS="$work/handlers"
: >"$RECORD_HANDLERS"
LD_PRELOAD=$RECORD_HANDLERS_LIBRARY start_host "$ORVALUNE" host
window=$(wait_for_window) || fail "no window titled $WINDOW_TITLE appeared"
eventually 60 painted "$window" || fail "the page never painted"
sleep 1
! grep -q connection "$work/listener.out" || fail "the host connected to 127.0.0.1:5173"
listed=$("$PRODUCT_COMMANDS") || fail "cannot read the product's commands from $PRODUCT_COMMANDS"
if [ -z "$listed" ]; then
  [ ! -s "$RECORD_HANDLERS" ] || fail "$ORVALUNE lists no command but registers a page-to-host bridge: $(cat "$RECORD_HANDLERS")"
  handlers="no script message handler registered"
else
  [ "$(cat "$RECORD_HANDLERS")" = host ] ||
    fail "$ORVALUNE lists $(echo "$listed" | paste -sd ' ') and registers: $(cat "$RECORD_HANDLERS")"
  handlers="one script message handler, host, for $(echo "$listed" | paste -sd ' ')"
fi

pass "hardening-check passes; no development address, no connection to 127.0.0.1:5173 while the page shows, $handlers, no test switch, no console written out"
