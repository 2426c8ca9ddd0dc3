#!/usr/bin/env bash
# The shipped Windows executable is stripped, and its debugging data is kept beside it for
# whoever reads a crash: the executable carries no DWARF section and no symbol table, and
# its debug link names <executable>.debug, whose checksum it holds; that file has the DWARF
# sections and the symbols. Read with the mingw-w64 binutils, no wine needed.
#
# Environment: ORVALUNE (the executable), OBJDUMP, OBJCOPY and NM (the mingw-w64 binutils).
set -euo pipefail
# shellcheck source=environment.sh
. "$(dirname "$0")/environment.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL stripped: $*"
  exit 1
}
debug=$ORVALUNE.debug
[ -f "$ORVALUNE" ] || fail "no executable at $ORVALUNE"
[ -f "$debug" ] || fail "no debugging data beside the executable: $debug"

sections() { "$OBJDUMP" -h "$1" | awk '/^ *[0-9]+ / { print $2 }'; }
shipped_dwarf=$(sections "$ORVALUNE" | grep '^\.debug_' | tr '\n' ' ' || true)
[ -z "$shipped_dwarf" ] || fail "the executable carries debugging sections: $shipped_dwarf"
shipped_symbols=$("$NM" "$ORVALUNE" 2>&1 | grep -vc 'no symbols' || true)
((shipped_symbols == 0)) || fail "the executable carries a symbol table of $shipped_symbols lines"

# The link: the file's name, padding to four bytes, then the CRC-32 of the file it names.
"$OBJCOPY" --dump-section ".gnu_debuglink=$work/link" "$ORVALUNE" "$work/copy.exe" 2>"$work/objcopy.err" ||
  fail "the executable has no debug link: $(cat "$work/objcopy.err")"
read -r linked crc_linked crc_file < <(python3 - "$work/link" "$debug" <<'PYTHON'
import sys, zlib
link = open(sys.argv[1], "rb").read()
name = link.split(b"\0", 1)[0].decode()
print(name, int.from_bytes(link[-4:], "little"), zlib.crc32(open(sys.argv[2], "rb").read()))
PYTHON
)
[ "$linked" = "$(basename "$debug")" ] || fail "the debug link names $linked, expected $(basename "$debug")"
((crc_linked == crc_file)) || fail "the debug link's checksum $crc_linked is not that of $debug ($crc_file)"

# what the debugging data holds | how it is found
held=(
  "the line table|sections|^\.debug_line$"
  "the DWARF description|sections|^\.debug_info$"
  "the entry point's symbol|symbols|wWinMain$"
)
for entry in "${held[@]}"; do
  IFS='|' read -r what how pattern <<<"$entry"
  if [ "$how" = sections ]; then found=$(sections "$debug"); else found=$("$NM" "$debug"); fi
  grep -q "$pattern" <<<"$found" || fail "$debug lacks $what"
done

echo "PASS stripped: $(stat -c %s "$ORVALUNE") bytes shipped, no debugging section or symbol; $(stat -c %s "$debug") bytes of it beside, named by the debug link"
