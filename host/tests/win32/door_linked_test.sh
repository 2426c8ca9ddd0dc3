#!/usr/bin/env bash
# The shipped Windows executable carries the door between page and host only when the
# product lists a command or an event: with an empty list (the board's) none of the glue,
# its dialogs, the door or the JSON library is linked, so the page has nothing to reach
# even in principle; with a list, the glue is there. Read from the symbols of the debugging
# data kept beside the executable, with the mingw-w64 binutils; the product's list from the
# native build's orvalune-product-commands.
#
# Environment: ORVALUNE (the executable), NM (the mingw-w64 nm), PRODUCT_COMMANDS.
set -euo pipefail
# shellcheck source=environment.sh
. "$(dirname "$0")/environment.sh"

fail() {
  echo "FAIL door: $*"
  exit 1
}
[ -f "$ORVALUNE.debug" ] || fail "no debugging data beside the executable: $ORVALUNE.debug"
listed=$("$PRODUCT_COMMANDS") || fail "cannot read the product's commands from $PRODUCT_COMMANDS"
symbols=$("$NM" -C "$ORVALUNE.debug")
# The glue's entry, its dialogs and message handler, the door, the JSON library.
door=$(grep -E 'orvalune::platform::commandGlue|WindowDialogs|DoorMessages|orvalune::CommandDoor::|boost::json' <<<"$symbols" |
  awk '{ $1 = ""; $2 = ""; print }' | sort -u || true)
if [ -z "$listed" ]; then
  [ -z "$door" ] || fail "the product lists nothing, yet the executable links the door: $(head -n 5 <<<"$door")"
  echo "PASS door: the product lists nothing and the executable links none of the door"
else
  grep -q 'orvalune::platform::commandGlue' <<<"$door" ||
    fail "the product lists $(paste -sd ' ' <<<"$listed") but the executable has no door's glue"
  echo "PASS door: the product lists $(paste -sd ' ' <<<"$listed") and the executable links the door"
fi
