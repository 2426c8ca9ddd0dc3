#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# The shipped executable's resources as Windows reads them: the version block (language
# neutral, Unicode), icon group 32512 with 32-bit images of 16 to 256 pixels, and a manifest
# asking for common controls 6, per-monitor DPI awareness and the UTF-8 code page.
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

"$WINE_RUN" "$WINEPREFIX" "$RESOURCES_PROBE" "$ORVALUNE" >"$work/resources.out" 2>"$work/probe.err" ||
  fail "the probe could not read $ORVALUNE: $(cat "$work/probe.err")"
tr -d '\r' <"$work/resources.out" >"$work/resources.txt"

# name | expected
checks=(
  "translation|000004b0"
  "CompanyName|$PUBLISHER"
  "FileDescription|$PRODUCT_NAME"
  "FileVersion|$VERSION"
  "ProductName|$PRODUCT_NAME"
  "ProductVersion|$VERSION"
  "fixed-file-version|$VERSION.0"
  "fixed-product-version|$VERSION.0"
  "icon-group-32512|16x16x32,24x24x32,32x32x32,48x48x32,64x64x32,256x256x32"
)
expect_values "$(cat "$work/resources.txt")" "${checks[@]}"

manifest=$(sed -n '/^manifest:$/,$p' "$work/resources.txt")
# what the manifest must say | pattern
asks=(
  "common controls 6|name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""
  "per-monitor v2 DPI awareness|>PerMonitorV2</dpiAwareness>"
  "per-monitor DPI awareness before it|>true/pm</dpiAware>"
  "the UTF-8 code page|>UTF-8</activeCodePage>"
)
for ask in "${asks[@]}"; do
  IFS='|' read -r what pattern <<<"$ask"
  grep -qF "$pattern" <<<"$manifest" || fail "the manifest does not ask for $what"
done

pass "version block $VERSION ($PUBLISHER, $PRODUCT_NAME), icon group 32512 with six 32-bit images, manifest for common controls 6, per-monitor v2 DPI and UTF-8"
