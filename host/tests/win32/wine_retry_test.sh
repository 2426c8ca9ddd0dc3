#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# How the Windows tests start wine (lib.sh): a first start that fails or in which wine
# crashes, or a desktop that cannot hold a window, is started again once, server, services,
# display and desktop together, and the test says so; a second failure ends the test with
# both attempts' words; a start that goes well says nothing. Each case runs a small test
# that sources lib.sh, with a real wineserver and real Xvfb, and a stand-in for the wine
# programs (fake_wine, below) that answers as the case says.
#
# Needs wine's wineserver and Xvfb, nothing built.
# shellcheck source=../gtk/lib.sh
. "$(dirname "$0")/../gtk/lib.sh"

lib=$(dirname "$(realpath "$0")")/lib.sh
readonly crash='wine: Unhandled page fault on read access to 0000000000000008 at address 00006FFFFFC1A2B3 (thread 0024), starting debugger...'

# The stand-in for wine-run: the nth start of a kind (cmd, the desktop probe) ends with the
# nth status of FAKE_<KIND> (space-separated) and says the nth text of FAKE_<KIND>_SAY ("/"
# between starts) on stderr; missing ones mean 0 and nothing. Each start is logged with
# whether it met the server of the start before it (a mark left in the server's folder,
# which stopping the server removes) and, for the desktop, whether an X server answers.
cat >"$work/fake_wine" <<'FAKE'
#!/usr/bin/env bash
case $2 in
  cmd) kind=cmd statuses=${FAKE_CMD:-} says=${FAKE_CMD_SAY:-} ;;
  *window_probe) kind=desktop statuses=${FAKE_DESKTOP:-} says=${FAKE_DESKTOP_SAY:-} ;;
  *) echo "fake wine: unexpected program $2" >&2; exit 64 ;;
esac
n=$(grep -c "^$kind " "$FAKE_LOG" 2>/dev/null) || n=0
server=$(echo "$TMPDIR"/wine-*/server-*)
[ -d "$server" ] || { echo "$kind without a wineserver" >>"$FAKE_LOG"; exit 1; }
seen=fresh
[ ! -e "$server/fake-mark" ] || seen=same
touch "$server/fake-mark"
x=display
[ "$kind" != desktop ] || xdpyinfo >/dev/null 2>&1 || x="no X server on '${DISPLAY:-}'"
echo "$kind $seen $x" >>"$FAKE_LOG"
read -ra status <<<"$statuses"
IFS=/ read -ra say <<<"$says"
[ -z "${say[n]:-}" ] || echo "${say[n]}" >&2
exit "${status[n]:-0}"
FAKE
chmod +x "$work/fake_wine"

# A test of the Windows suite's shape, reduced to its start.
cat >"$work/a_test.sh" <<SMALL
. "$lib"
start_desktop
echo "started: the test goes on"
SMALL

readonly again=": stopped, and started again from its server on"
# Each row: the case | FAKE_CMD | FAKE_CMD_SAY | FAKE_DESKTOP | FAKE_DESKTOP_SAY |
# the test's status | the starts in order | the lines its output must hold, ";" between.
cases=(
  "all well|||||0|cmd desktop|started: the test goes on"
  "the first program fails once|1|wine: could not load kernel32.dll, status c0000135|||0|cmd cmd desktop|wine's start failed once (wine's first program in this test ended with status 1: wine: could not load kernel32.dll, status c0000135 )$again;started: the test goes on"
  "wine crashes in the first start||$crash|||0|cmd cmd desktop|wine's start failed once (wine crashed as it started: $crash)$again;started: the test goes on"
  "the desktop cannot hold a window once|||3|window_probe: no window can be made (error 1400)|0|cmd desktop cmd desktop|wine's start failed once (wine's desktop did not start (status 3): window_probe: no window can be made (error 1400) )$again;started: the test goes on"
  "wine crashes as the desktop starts||||$crash|0|cmd desktop cmd desktop|wine's start failed once (wine crashed as it started: $crash)$again;started: the test goes on"
  "the first program fails twice|1 1||||1|cmd cmd|FAIL a_test: wine's first program in this test ended with status 1: , the second time too"
  "the desktop fails twice|||3 3|first words/second words|1|cmd desktop cmd desktop|FAIL a_test: wine's desktop did not start (status 3): second words , the second time too;--- desktop.first-try.err;first words"
  "the desktop fails, then the first program|0 1||3||1|cmd desktop cmd|FAIL a_test: wine's first program in this test ended with status 1: , the second time too"
)

for row in "${cases[@]}"; do
  IFS='|' read -r name cmd cmd_say desktop desktop_say want_status want_order want_lines <<<"$row"
  prefix=$work/prefix log=$work/starts.log
  rm -rf "$prefix" "$log"
  mkdir "$prefix"
  # lib.sh takes the programs' places from the environment file, as a test run by CTest.
  printf '%s\n' "WINE_RUN=$work/fake_wine" "WINEPREFIX=$prefix" "WINDOW_PROBE=window_probe" \
    >"$work/test-environment.txt"
  status=0
  env -u DISPLAY -u TEST_ENVIRONMENT_READ TEST_ENVIRONMENT="$work/test-environment.txt" \
    FAKE_LOG="$log" FAKE_CMD="$cmd" FAKE_CMD_SAY="$cmd_say" FAKE_DESKTOP="$desktop" \
    FAKE_DESKTOP_SAY="$desktop_say" bash "$work/a_test.sh" >"$work/out" 2>&1 || status=$?
  out=$(cat "$work/out")
  ((status == want_status)) || fail "$name: status $status, expected $want_status: $out"
  order=$(awk '{ print $1 }' "$log" | tr '\n' ' ')
  [ "$order" = "$want_order " ] || fail "$name: started $order, expected $want_order: $out"
  IFS=';' read -ra lines <<<"$want_lines"
  for line in "${lines[@]}"; do
    grep -qF -- "$line" <<<"$out" || fail "$name: the output lacks '$line': $out"
  done
  # Started again means started anew: the first program after a failure meets a new server,
  # and every desktop has a live display.
  ! grep -q '^cmd same' "$log" || fail "$name: a start after a failure met the old server: $(cat "$log")"
  ! grep -q 'no X server' "$log" || fail "$name: a desktop started without a display: $(cat "$log")"
  [ "$want_order" != "cmd desktop" ] || ! grep -q 'started again' <<<"$out" ||
    fail "$name: said it started again: $out"
done
pass "a failed or crashed start of wine is started again once, with its display and desktop, and says so"
