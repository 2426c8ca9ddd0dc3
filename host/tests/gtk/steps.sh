# shellcheck shell=bash disable=SC2154 # work and the helpers come from lib.sh
# Sourced by the real-window tests after lib.sh: a probe host that stays open and runs one
# script after another, so a test can act on the window as a user between two looks at
# the page.

steps="$work/steps"
mkfifo "$steps"
step_count=0

# start_stepped_host <executable>: starts it with its steps pipe and waits for its page's
# first paint and for its page's document; sets host_pid and window.
# A paint is not the page: on a busy machine a first step has been seen to run in the web
# view's empty first document (about:blank, whose storage is refused), which the page's load
# then replaced, taking the step's work with it or dropping the step ("Completion handler
# for function call is no longer reachable"). So the first step asks where it runs until it
# runs in a document of the page's own.
start_stepped_host() {
  ORVALUNE_PROBE_STEPS=$steps start_host "$1" host
  window=$(wait_for_window) || fail "no window titled $WINDOW_TITLE appeared"
  eventually 60 painted "$window" || fail "the page never painted"
  # shellcheck disable=SC2317 # called through eventually
  in_page() { step "where-$step_count" 'return location.protocol;' && [ "$answer" != '"about:"' ]; }
  eventually 60 in_page || fail "the page's document never came in 60 s: the last step said $answer"
}

# step <name> <script>: runs the script (the body of an async function) in the page and
# sets `answer` to the JSON it returned, or to what went wrong and fails. (Not called in
# $(...): the count of steps must survive it.)
step() {
  printf '%s\n' "$2" >"$work/$1.js"
  # shellcheck disable=SC2016 # expanded by the inner shell
  timeout 60 bash -c 'printf "%s\n" "$1" >"$2"' _ "$work/$1.js" "$steps" ||
    { answer="the host no longer reads its steps"; return 1; }
  step_count=$((step_count + 1))
  # shellcheck disable=SC2317 # called through eventually
  answered() { (($(grep -c '^probe' "$work/host.out") >= step_count)); }
  eventually 60 answered || { answer="step $1 gave no answer"; return 1; }
  answer=$(grep '^probe' "$work/host.out" | sed -n "${step_count}p")
  [[ $answer == "probe: "* ]] || { answer="step $1: $answer"; return 1; }
  answer=${answer#probe: }
}

# The centre of each element named by id, as "id x y" lines, for xdotool.
# shellcheck disable=SC2016 # the page's script, not the shell's
centres_script='const ids = IDS;
for (const end = Date.now() + 60000; Date.now() < end && !ids.every((id) => document.getElementById(id)); )
  await new Promise((done) => setTimeout(done, 50));
return ids.map((id) => {
  const box = document.getElementById(id).getBoundingClientRect();
  return `${id} ${Math.round(box.x + box.width / 2)} ${Math.round(box.y + box.height / 2)}`;
}).join("\n");'

# centres <name> <id>...: fills the associative array `at` with "x y" by id.
declare -A at
centres() {
  local name=$1 ids id x y
  shift
  ids=$(printf '"%s",' "$@")
  step "$name" "${centres_script/IDS/[${ids%,}]}" || fail "$answer"
  while read -r id x y; do at[$id]="$x $y"; done < <(printf '%b\n' "${answer//\"/}")
}

# click <id>: a real click of the mouse on the element's centre.
click() {
  # shellcheck disable=SC2086 # "x y" are two arguments
  xdotool mousemove --window "$window" ${at[$1]} click 1
}

# press <chord>...: each chord (ctrl+shift+r, F5) with its modifiers held a moment before
# and after the key: on a busy machine a key sent at once after its modifier can arrive
# without it.
press() {
  local chord key modifiers
  for chord in "$@"; do
    IFS=+ read -ra modifiers <<<"$chord"
    key=${modifiers[-1]}
    unset 'modifiers[-1]'
    ((${#modifiers[@]} == 0)) || xdotool keydown "${modifiers[@]}"
    sleep 0.1
    xdotool key "$key"
    sleep 0.1
    ((${#modifiers[@]} == 0)) || xdotool keyup "${modifiers[@]}"
  done
}
