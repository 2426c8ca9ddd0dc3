#!/usr/bin/env bash
# The Debian package's AppArmor profile: a profile AppArmor reads, named after the program
# and attached to its installed path, unconfined but for user namespaces; and the package,
# installed by dpkg into a private root and purged, puts it in /etc/apparmor.d where
# AppArmor can read its rule for user namespaces (version 4), leaves /etc/apparmor.d alone
# where it cannot (Debian 12's version 3), and leaves nothing of it after a purge. This
# kernel has no AppArmor: nothing is loaded into it.
#
# Environment: BUILD_DIR, and from the build's configuration EXECUTABLE and PACKAGE_NAME.
. "$(dirname "$0")/../gtk/lib.sh"

command -v apparmor_parser >/dev/null ||
  fail "apparmor_parser is missing: apt-get install apparmor (scripts/bootstrap does)"

cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$work/package" \
  >"$work/cpack.out" 2>"$work/cpack.err" || fail "cpack failed: $(cat "$work/cpack.err" "$work/cpack.out")"
package=$(find "$work/package" -maxdepth 1 -name '*.deb')
[ -f "$package" ] || fail "cpack made no .deb"
shipped="usr/share/$PACKAGE_NAME/apparmor/$EXECUTABLE"
dpkg-deb -x "$package" "$work/contents"
[ -f "$work/contents/$shipped" ] || fail "the package does not carry /$shipped"
profile="$work/contents/$shipped"

# The same profile in the words of AppArmor 3, which knows neither the abi of version 4 nor
# its rule for user namespaces: the two lines that need version 4, and only those, go.
aa3="$work/profile-for-apparmor-3"
sed -e 's|^abi <abi/4\.0>,$|abi <abi/3.0>,|' -e '/^ *userns,$/d' "$profile" >"$aa3"
changed=$(diff "$profile" "$aa3" | grep -c '^<' || true)
((changed == 2)) || fail "the profile should differ from AppArmor 3's in its abi and its userns rule, not in $changed lines"

# The profile read as the parser of this machine reads it, without loading it.
parse() { apparmor_parser --skip-kernel-load --skip-cache "$@" 2>&1; }
if said=$(parse "$profile"); then
  machine_reads=yes
  parsed="read by apparmor_parser $(apparmor_parser --version | sed -n '1s/.* //p') as it is"
else
  machine_reads=no
  said=$(parse "$aa3") || fail "apparmor_parser refuses the profile: $said"
  parsed="read by apparmor_parser $(apparmor_parser --version | sed -n '1s/.* //p') without its version 4 lines"
fi
names=$(apparmor_parser --skip-kernel-load --skip-cache --names "$aa3" 2>/dev/null)
[ "$names" = "$EXECUTABLE" ] || fail "the profile is named '$names', expected $EXECUTABLE"
grep -qx "profile $EXECUTABLE /usr/bin/$EXECUTABLE flags=(unconfined) {" "$profile" ||
  fail "the profile is not the unconfined one of /usr/bin/$EXECUTABLE: $(grep '^profile' "$profile")"

# A stand-in for AppArmor 4's parser: it reads a profile as Debian's does once the lines
# only version 4 knows are in version 3's words, so it refuses whatever else is wrong, and
# records how it was called. aa-enabled says yes, as on a machine with AppArmor on.
mkdir "$work/apparmor-4"
cat >"$work/apparmor-4/apparmor_parser" <<EOF
#!/bin/sh
echo "\$*" >>"$work/parser-calls"
for argument; do file=\$argument; done
sed -e 's|^abi <abi/4\\.0>,\$|abi <abi/3.0>,|' -e '/^ *userns,\$/d' "\$file" >"$work/parsed-profile"
exec /sbin/apparmor_parser --skip-kernel-load --skip-cache "$work/parsed-profile"
EOF
printf '#!/bin/sh\nexit 0\n' >"$work/apparmor-4/aa-enabled"
chmod +x "$work/apparmor-4/apparmor_parser" "$work/apparmor-4/aa-enabled"

# install_and_purge <name> <PATH>: installs the package with dpkg into a root of its own
# (its maintainer scripts run outside a chroot, told the root by DPKG_ROOT), then purges it;
# sets root.
install_and_purge() {
  root="$work/root-$1"
  # A root has /etc, and dpkg's own folders.
  mkdir -p "$root/etc" "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
  : >"$root/var/lib/dpkg/status"
  : >"$root/var/lib/dpkg/available"
  dpkg_in_root() {
    PATH=$2 dpkg --root="$root" --force-script-chrootless --force-depends "${@:3}" \
      >>"$work/dpkg-$1.out" 2>&1 || fail "$1: dpkg ${*:3} failed: $(cat "$work/dpkg-$1.out")"
  }
  dpkg_in_root "$1" "$2" --install "$package"
  dpkg --root="$root" --listfiles "$PACKAGE_NAME" | grep -qx "/$shipped" ||
    fail "$1: the installed package does not list /$shipped"
  find "$root/etc" -type f | sed "s|^$root||" | LC_ALL=C sort >"$work/installed-$1"
  cp -a "$root/etc" "$work/etc-$1"
  dpkg_in_root "$1" "$2" --purge "$PACKAGE_NAME"
  left=$(find "$root" -mindepth 1 -not -path "$root/var/lib/dpkg*" -not -path "$root/var/lib" \
    -not -path "$root/var" -not -path "$root/etc" | sed "s|^$root||")
  [ -z "$left" ] || fail "$1: the purge left $left"
}

expected="/etc/apparmor.d/local/$EXECUTABLE
/etc/apparmor.d/$EXECUTABLE"
# With this machine's own AppArmor: Debian 12's reads no version 4 rule, so the profile
# stays out of /etc/apparmor.d.
install_and_purge this-machine "$PATH"
if [ "$machine_reads" = yes ]; then
  [ "$(cat "$work/installed-this-machine")" = "$expected" ] ||
    fail "with this machine's AppArmor, which reads the profile, the package put in /etc: $(cat "$work/installed-this-machine")"
else
  [ ! -s "$work/installed-this-machine" ] ||
    fail "with this machine's AppArmor, which cannot read the profile, the package put in /etc: $(cat "$work/installed-this-machine")"
fi

: >"$work/parser-calls"
install_and_purge apparmor-4 "$work/apparmor-4:$PATH"
[ "$(cat "$work/installed-apparmor-4")" = "$expected" ] ||
  fail "with AppArmor 4 the package put in /etc: $(cat "$work/installed-apparmor-4")"
cmp -s "$profile" "$work/etc-apparmor-4/apparmor.d/$EXECUTABLE" ||
  fail "with AppArmor 4 /etc/apparmor.d/$EXECUTABLE is not the profile the package carries"
[ ! -s "$work/etc-apparmor-4/apparmor.d/local/$EXECUTABLE" ] ||
  fail "with AppArmor 4 the administrator's additions are not empty"
# Told another root, the scripts check the profile and load nothing into the running kernel.
calls=$(cat "$work/parser-calls")
[ "$calls" = "--skip-kernel-load --skip-cache $work/root-apparmor-4/$shipped" ] ||
  fail "with AppArmor 4 the parser was called as: $calls"

pass "/$shipped, $parsed; installed into /etc/apparmor.d with AppArmor 4, $([ "$machine_reads" = yes ] && echo "and with this machine's" || echo "left out with this machine's"), nothing left after a purge"
