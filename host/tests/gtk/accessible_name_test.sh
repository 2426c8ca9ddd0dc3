#!/usr/bin/env bash
# A screen reader announces the program by the product's name: read through the
# accessibility bus, as Orca reads it, the running window's application is named
# $PRODUCT_NAME, while the window class stays the identifier, which desktops match against
# the installed entry.
. "$(dirname "$0")/lib.sh"

start_display
start_session_bus
start_host "$ORVALUNE" host
window=$(wait_for_window) || fail "no window titled $WINDOW_TITLE appeared"

# The accessible application of the host's process, with its window's role and name, as
# "<application name>|<role>|<name>"; nothing until the host has joined the bus. Debian's
# pyatspi is installed for the system's Python.
read_tree() {
  /usr/bin/python3 - "$host_pid" <<'PYTHON' 2>>"$work/atspi.err"
import sys
import pyatspi

for application in pyatspi.Registry.getDesktop(0):
    if application is not None and application.get_process_id() == int(sys.argv[1]):
        frame = application.getChildAtIndex(0) if application.childCount else None
        role = frame.getRoleName() if frame else ""
        print(f"{application.name}|{role}|{frame.name if frame else ''}")
PYTHON
}
tree=""
# shellcheck disable=SC2317 # called through eventually
joined() { tree=$(read_tree) && [[ $tree == *"|frame|"* ]]; }
eventually 60 joined || fail "the host's application is not on the accessibility bus: '$tree' $(cat "$work/atspi.err")"

[ "$tree" = "$PRODUCT_NAME|frame|$WINDOW_TITLE" ] ||
  fail "the accessible application and its window read '$tree', expected '$PRODUCT_NAME|frame|$WINDOW_TITLE'"
class=$(xprop -id "$window" WM_CLASS | sed 's/^[^=]*= //')
[ "$class" = "\"$IDENTIFIER\", \"$IDENTIFIER\"" ] || [ "$class" = "\"$IDENTIFIER\", \"${IDENTIFIER^}\"" ] ||
  fail "the window class is $class, expected the identifier $IDENTIFIER"

close_as_user "$window"
pass "the accessible application reads '$PRODUCT_NAME', its window '$WINDOW_TITLE', the window class $class"
