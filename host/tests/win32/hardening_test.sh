#!/usr/bin/env bash
# The shipped Windows executable carries the defences Windows applies only to a program
# that asks for them, read from its PE header with the mingw-w64 binutils: an address that
# changes at every start, over the whole 64-bit range (DYNAMIC_BASE, HIGH_ENTROPY_VA, and
# the relocations that make it possible), no executable data (NX_COMPAT, and no section
# both writable and executable), and stack buffers guarded by the compiler's canary
# (-fstack-protector-strong, whose checks call __stack_chk_fail from the statically linked
# libssp; read from the debugging data beside it). Prints what it found.
#
# Environment: ORVALUNE (the executable), OBJDUMP and NM (the mingw-w64 binutils).
set -euo pipefail
# shellcheck source=environment.sh
. "$(dirname "$0")/environment.sh"

fail() {
  echo "FAIL hardening: $*"
  exit 1
}
[ -f "$ORVALUNE" ] || fail "no executable at $ORVALUNE"

header=$("$OBJDUMP" -p "$ORVALUNE")
sections=$("$OBJDUMP" -h "$ORVALUNE")
# The shipped file has no symbol table (windows.stripped); the debugging data kept beside it
# holds the symbols of the same link.
symbols=$("$NM" "$ORVALUNE.debug")

# The flags objdump lists under DllCharacteristics and Characteristics, on the indented
# lines after the field, one a line.
flags_under() {
  awk -v field="$1" '$1 == field { on = 1; next }
    on && /^\t/ { sub(/^\t+/, ""); print; next } { on = 0 }' <<<"$header"
}
dll_flags=$(flags_under DllCharacteristics)
image_flags=$(flags_under Characteristics)
image_base=$(awk '$1 == "ImageBase" { print $2 }' <<<"$header")
relocations=$(awk '/Base Relocation Directory/ { print $4 }' <<<"$header")
# Each section's name and flags: executable when it holds CODE, writable unless READONLY.
mapfile -t writable_code < <(awk '/^ *[0-9]+ / { name = $2; next }
  name != "" { if ($0 ~ /CODE/ && $0 !~ /READONLY/) print name; name = "" }' <<<"$sections")
canary=$(awk '$3 == "__stack_chk_fail" || $3 == "__stack_chk_guard" { print $3 }' <<<"$symbols" | sort -u | tr '\n' ' ')

echo "DllCharacteristics: $(paste -sd, <<<"$dll_flags")"
echo "Characteristics: $(paste -sd, <<<"$image_flags")"
echo "ImageBase: $image_base, base relocations: ${relocations:-none} bytes"
echo "sections both writable and executable: ${writable_code[*]:-none}"
echo "stack protector symbols: ${canary:-none}"

for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
  grep -qx "$flag" <<<"$dll_flags" || fail "DllCharacteristics lacks $flag"
done
! grep -qx 'relocations stripped' <<<"$image_flags" || fail "the relocations are stripped: the image cannot move"
[[ ${relocations:-0} =~ ^0*[1-9a-fA-F] ]] || fail "no base relocations: the image cannot move"
((0x$image_base > 0xffffffff)) || fail "ImageBase $image_base is below 4 GiB: high-entropy addresses need one above"
((${#writable_code[@]} == 0)) || fail "sections both writable and executable: ${writable_code[*]}"
[[ $canary == *__stack_chk_fail* ]] || fail "no stack protector: __stack_chk_fail is not linked in"

echo "PASS hardening: address randomised over 64 bits, no executable data, stack canaries"
