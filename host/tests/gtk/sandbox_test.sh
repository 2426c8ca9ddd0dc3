#!/usr/bin/env bash
# The shipped host's web process, where the page is parsed and run, is confined: it runs in
# namespaces of its own (mount, network and process ids; a user namespace too when the host
# runs as a normal user) and the user's home folder is not in its view of the file system.
# Where bubblewrap cannot make the sandbox, the host says so in one line and still shows
# its page, closing with status 0.
. "$(dirname "$0")/lib.sh"

start_display

# A home folder laid out as a user's, the web view's data and cache folders inside it, with
# a file of the user's beside them.
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
marker="$HOME/private-marker"
echo "the user's own file" >"$marker"

# Where bubblewrap cannot make namespaces (a container without the rights, Ubuntu's
# restriction of them without the program's profile), it fails as this one does. It takes
# the real one's place in a mount namespace of the host's alone, so nothing else sees it.
cat >"$work/failing-bwrap" <<'EOF'
#!/bin/sh
echo 'bwrap: setting up uid map: Permission denied' >&2
exit 1
EOF
chmod +x "$work/failing-bwrap"
# A normal user makes that mount namespace inside a user namespace of the host's own.
own_mounts=(--mount)
(($(id -u) == 0)) || own_mounts=(--map-root-user --mount)
failing_bwrap() {
  # shellcheck disable=SC2016  # the inner shell expands its own arguments
  exec unshare "${own_mounts[@]}" sh -c 'mount --bind "$1" /usr/bin/bwrap && exec "$2"' sh "$work/failing-bwrap" "$ORVALUNE"
}
plain() { exec "$ORVALUNE"; }

web_processes() {
  local pid
  for pid in $(descendants "$host_pid"); do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = WebKitWebProces ] && echo "$pid"
  done
  return 0
}

# The namespaces that must differ; a user namespace is made only for a normal user, since
# root has the rights to make the others without one.
kinds=(mnt net pid)
(($(id -u) == 0)) || kinds+=(user)

without="$PRODUCT_NAME: the web view runs without its sandbox: /usr/bin/bwrap cannot make the sandbox here"
# case | how the host is started | its web process (confined or shared) | what the host says
# of its sandbox (the whole line, or its start where it ends in ...)
cases=(
  "bubblewrap works|plain|confined|"
  "bubblewrap cannot make the sandbox|failing_bwrap|shared|$without (bwrap: setting up uid map: Permission denied)"
)
# An unprivileged container (as a CI runner's may be) lets bubblewrap make no namespaces,
# which the host's own trial finds: there only the host without its sandbox can be shown,
# and this test says so.
shown="its web process confined where bubblewrap works; one line and the page shown where it cannot"
if ! /usr/bin/bwrap --ro-bind / / --proc /proc --dev /dev --unshare-all true 2>"$work/trial.err"; then
  cases=("bubblewrap cannot make namespaces on this machine|plain|shared|$without (...")
  shown="bubblewrap cannot make namespaces on this machine ($(head -n 1 "$work/trial.err")): only the host without its sandbox shown, with its one line and its page"
fi
for case in "${cases[@]}"; do
  IFS='|' read -r name start expected_view expected_err <<<"$case"
  "$start" >"$work/host.out" 2>"$work/host.err" &
  host_pid=$!
  started+=("$host_pid")
  window=$(wait_for_window) || fail "$name: no window titled $WINDOW_TITLE appeared"
  eventually 60 painted "$window" || fail "$name: the page never painted"

  pids=$(web_processes)
  [ -n "$pids" ] || fail "$name: the host runs no WebKitWebProcess: $(descendants "$host_pid" | xargs -r ps -o pid=,comm= -p)"
  for pid in $pids; do
    report=()
    for kind in "${kinds[@]}"; do
      own=$(readlink "/proc/$host_pid/ns/$kind") || fail "$name: cannot read the host's $kind namespace"
      its=$(readlink "/proc/$pid/ns/$kind") || fail "$name: cannot read the web process's $kind namespace"
      report+=("$kind ${own#*:}/${its#*:}")
      if [ "$expected_view" = confined ]; then
        [ "$own" != "$its" ] || fail "$name: the web process $pid shares the host's $kind namespace $own"
      else
        [ "$own" = "$its" ] || fail "$name: the web process $pid has a $kind namespace of its own"
      fi
    done
    # Its view of the file system is read through /proc, where its own executable must be
    # found: without it the marker's absence would prove nothing.
    executable=$(readlink "/proc/$pid/exe") || fail "$name: cannot read the web process's executable"
    [ -x "/proc/$pid/root$executable" ] ||
      fail "$name: the web process's file system cannot be read through /proc/$pid/root"
    if [ "$expected_view" = confined ]; then
      [ ! -e "/proc/$pid/root$marker" ] || fail "$name: the web process $pid sees $marker in the home folder"
    else
      [ -e "/proc/$pid/root$marker" ] || fail "$name: the web process $pid does not see the home folder"
    fi
    echo "$name: web process $pid, namespaces host/web process: ${report[*]}; $marker $([ -e "/proc/$pid/root$marker" ] && echo seen || echo not seen)"
  done
  # The engine's own warnings may come too; the host's line about the sandbox comes once.
  said=$(grep 'sandbox' "$work/host.err" || true)
  if [[ $expected_err == *... ]]; then
    [[ $said == "${expected_err%...}"* && $said != *$'\n'* ]]
  else
    [ "$said" = "$expected_err" ]
  fi ||
    fail "$name: the host said '$said' about its sandbox, expected '${expected_err:-nothing}'"
  close_as_user "$window"
done

pass "$shown"
