#!/usr/bin/env bash
# `cmake --install` into a private prefix puts exactly the executable, its desktop entry,
# its AppStream metadata, its manual page, the hicolor icons, its AppArmor profile, the
# copyright file and the changelog there; the installed executable opens a window the desktop matches to that
# entry; and the Debian package holds the same files, depends on the libraries the
# executable links and passes Debian's own checker.
#
# Environment: BUILD_DIR, and from the build's configuration EXECUTABLE, PRODUCT_NAME,
# IDENTIFIER, WINDOW_TITLE, VERSION, SUMMARY, LONG_DESCRIPTION, MAINTAINER_NAME,
# MAINTAINER_EMAIL, RELEASE_DATE, DESKTOP_CATEGORIES (separated by spaces), PACKAGE_NAME
# (the Debian package's), LICENSE_FILE and WEB_NOTICES (the front end's packages).
. "$(dirname "$0")/../gtk/lib.sh"

for tool in lintian:lintian appstreamcli:appstream xmllint:libxml2-utils lexgrog:man-db \
  dpkg-parsechangelog:dpkg-dev desktop-file-validate:desktop-file-utils; do
  command -v "${tool%%:*}" >/dev/null || fail "${tool%%:*} is missing: apt-get install ${tool#*:} (scripts/bootstrap does)"
done
/usr/bin/python3 -c 'import debian.copyright' 2>/dev/null ||
  fail "Debian's copyright parser is missing: apt-get install python3-debian (scripts/bootstrap does)"

prefix="$work/prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" >"$work/install.out" 2>"$work/install.err" ||
  fail "cmake --install failed: $(cat "$work/install.err")"

entry="share/applications/$IDENTIFIER.desktop"
metainfo="share/metainfo/$IDENTIFIER.metainfo.xml"
manual="share/man/man1/$EXECUTABLE.1.gz"
copyright="share/doc/$PACKAGE_NAME/copyright"
changelog="share/doc/$PACKAGE_NAME/changelog.gz"
# The package's maintainer scripts put it in /etc/apparmor.d where AppArmor reads it
# (apparmor_test.sh).
apparmor_profile="share/$PACKAGE_NAME/apparmor/$EXECUTABLE"
maintainer="$MAINTAINER_NAME <$MAINTAINER_EMAIL>"
icon_sizes=(32x32 128x128 256x256)
expected=("bin/$EXECUTABLE" "$entry" "$metainfo" "$manual" "$copyright" "$changelog" "$apparmor_profile")
for size in "${icon_sizes[@]}"; do expected+=("share/icons/hicolor/$size/apps/$IDENTIFIER.png"); done

installed=$(cd "$prefix" && find . -not -type d | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$installed" = "$wanted" ] ||
  fail "installed files differ from the expected ones:$(diff <(echo "$wanted") <(echo "$installed") | sed 's/^/ /')"

[ -x "$prefix/bin/$EXECUTABLE" ] || fail "bin/$EXECUTABLE is not executable"

for size in "${icon_sizes[@]}"; do
  drawn=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/$size/apps/$IDENTIFIER.png")
  [ "$drawn" = "$size" ] || fail "the $size icon is drawn at $drawn"
done

desktop-file-validate "$prefix/$entry" >"$work/validate.err" 2>&1 ||
  fail "$entry is not a valid desktop entry: $(cat "$work/validate.err")"
key() { sed -n "s/^$1=//p" "$prefix/$entry"; }
while read -r name value; do
  [ "$(key "$name")" = "$value" ] || fail "$entry: $name=$(key "$name"), expected $value"
done <<EOF
Type Application
Name $PRODUCT_NAME
Exec $EXECUTABLE
Icon $IDENTIFIER
X-AppVersion $VERSION
Categories ${DESKTOP_CATEGORIES// /;};
EOF

# The AppStream metadata, as strictly as the software centres' own validator reads it, and
# what it says: the identity, and the entry's categories in the entry's order.
appstreamcli validate --no-net --no-color "$prefix/$metainfo" >"$work/appstream.out" 2>&1 ||
  fail "$metainfo is refused: $(cat "$work/appstream.out")"
appstream_said=$(tail -n 1 "$work/appstream.out")
xml() { xmllint --xpath "$1" "$prefix/$metainfo" 2>/dev/null; }
while IFS='|' read -r path value; do
  [ "$(xml "$path")" = "$value" ] || fail "$metainfo: $path is '$(xml "$path")', expected '$value'"
done <<EOF
string(/component/@type)|desktop-application
string(/component/id)|$IDENTIFIER
string(/component/name)|$PRODUCT_NAME
string(/component/summary)|$SUMMARY
string(/component/description/p)|$LONG_DESCRIPTION
string(/component/developer_name)|$MAINTAINER_NAME
string(/component/launchable[@type="desktop-id"])|$IDENTIFIER.desktop
string(/component/icon[@type="stock"])|$IDENTIFIER
string(/component/provides/binary)|$EXECUTABLE
string(/component/project_license)|MIT
string(/component/releases/release[1]/@version)|$VERSION
string(/component/releases/release[1]/@date)|$RELEASE_DATE
EOF
categories=$(xml '/component/categories/category' | sed 's|<category>\([^<]*\)</category>|\1;|g' | tr -d '\n ')
[ "$categories" = "$(key Categories)" ] ||
  fail "$metainfo lists the categories $categories, the desktop entry $(key Categories)"

# The manual page gives man's index the program's name and summary, and the changelog is
# Debian's, for this version, by the maintainer.
whatis=$(lexgrog "$prefix/$manual" 2>&1) || fail "$manual has no NAME line man can index: $whatis"
[[ $whatis == *": \"$EXECUTABLE - $SUMMARY\"" ]] || fail "$manual is indexed as $whatis"
gzip -dc "$prefix/$changelog" >"$work/changelog"
parsed=$(dpkg-parsechangelog -l "$work/changelog" 2>&1) ||
  fail "$changelog is not a Debian changelog: $parsed"
changelog_field() { sed -n "s/^$1: //p" <<<"$parsed"; }
while read -r name value; do
  [ "$(changelog_field "$name")" = "$value" ] || fail "$changelog: $name: $(changelog_field "$name"), expected $value"
done <<EOF
Source $PACKAGE_NAME
Version $VERSION
Maintainer $maintainer
Date $(date -u -R -d "$RELEASE_DATE")
EOF

# The copyright file, as Debian's own parser reads its machine-readable format: LICENSE's
# holders and terms for the program, and a stanza with its licence for each package
# compiled into the page.
copyright_said=$(/usr/bin/python3 "$(dirname "$0")/check_copyright.py" "$prefix/$copyright" \
  "$LICENSE_FILE" "$WEB_NOTICES" "$PRODUCT_NAME") || fail "$copyright: $copyright_said"

# The installed copy runs, and its window carries the entry's name as its class.
start_display
start_host "$prefix/bin/$EXECUTABLE" installed
window=$(wait_for_window) || fail "the installed executable opened no window"
class=$(xprop -id "$window" WM_CLASS)
[[ $class == *"\"$IDENTIFIER\""* ]] || fail "the window's $class does not name $IDENTIFIER"

# The Debian package of the same build.
cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$work/package" \
  >"$work/cpack.out" 2>"$work/cpack.err" || fail "cpack failed: $(cat "$work/cpack.err" "$work/cpack.out")"
package=$(find "$work/package" -maxdepth 1 -name '*.deb')
[ -f "$package" ] || fail "cpack made no .deb"

info=$(dpkg-deb --info "$package")
field() { sed -n "s/^ $1: //p" <<<"$info"; }
[ "$(field Package)" = "$PACKAGE_NAME" ] || fail "package name $(field Package), expected $PACKAGE_NAME"
[ "$(basename "$package")" = "${PACKAGE_NAME}_${VERSION}_$(dpkg --print-architecture).deb" ] ||
  fail "the package's file is named $(basename "$package")"
[ "$(field Version)" = "$VERSION" ] || fail "package version $(field Version), expected $VERSION"
[ "$(field Description)" = "$SUMMARY" ] || fail "package description: $(field Description)"
[ "$(field Maintainer)" = "$maintainer" ] || fail "package maintainer: $(field Maintainer)"
long=$(dpkg-deb --field "$package" Description | tail -n +2 | sed 's/^ //' | tr '\n' ' ')
[ "$long" = "$LONG_DESCRIPTION " ] || fail "the package's long description is: $long"
depends=$(field Depends)
for library in libc6 libstdc++6 libglib2.0-0 libgtk-3-0 libwebkit2gtk-4.1-0 libbrotli1; do
  [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] ||
    fail "the package does not depend on $library: Depends: $depends"
done

packaged=$(dpkg-deb --contents "$package" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort)
[ "$packaged" = "$wanted" ] ||
  fail "the package's files differ from the installed ones:$(diff <(echo "$wanted") <(echo "$packaged") | sed 's/^/ /')"

# Debian's checker on the package, with Debian's profile: no error and no warning, and
# not even the notes (I:) that the executable lacks Debian's hardening. On a clean package
# it prints no tag, only (run by root) a notice on stderr that it should not be.
lintian --profile debian --fail-on error,warning --display-info "$package" \
  >"$work/lintian.out" 2>"$work/lintian.err" ||
  fail "lintian finds faults in the package: $(cat "$work/lintian.out")"
unhardened=$(grep -E '^[EWI]: [^ ]+: hardening-' "$work/lintian.out" || true)
[ -z "$unhardened" ] || fail "lintian finds the executable unhardened: $unhardened"
lintian_said=$({ grep -v '^I: ' "$work/lintian.out" || true; } | tail -n 1)

pass "$(wc -l <<<"$wanted") files installed and packaged; Depends: $depends; appstreamcli: $appstream_said; copyright: $copyright_said; lintian: ${lintian_said:-no error or warning}"
