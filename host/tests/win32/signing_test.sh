#!/usr/bin/env bash
# The installers made with a throw-away code-signing certificate of the test's own (made
# here with OpenSSL, gone with the test): the program, the uninstaller and both installers
# carry an Authenticode signature over a SHA-256 digest that osslsigncode verifies against
# that certificate; WebView2Loader.dll is the SDK's to the byte, with Microsoft's signature;
# and the signed installers install, upgrade and uninstall under wine as the unsigned ones
# do (installers_test.sh, run on them). A SIGN_COMMAND, the hook for a key in a token or a
# signing service, is given each of those files and nothing else. Every way signing can
# fail ends with one line that names the problem and leaves no installer behind.
#
# Environment: that of installers_test.sh, with SETTINGS (the build's settings for
# make-installers, which the test's own packages start from) and MAKE_INSTALLERS;
# INSTALLERS_TEST, installers_test.sh; SDK_LOADER, the SDK's WebView2Loader.dll.
set -euo pipefail
# shellcheck source=environment.sh
. "$(dirname "$0")/environment.sh"

fail() {
  echo "FAIL signing_test: $*" >&2
  exit 1
}
for tool in openssl osslsigncode; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/bootstrap --windows"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/orvalune-signing.XXXXXX")
trap 'rm -rf "$work"' EXIT
started=$SECONDS
IFS=, read -r -a installed <<<"$INSTALLED_FILES"
executable=${installed[0]}

# --- A certificate for code signing, as a certificate authority would issue one -------

cat >"$work/certificate.cnf" <<'EOF'
[req]
prompt = no
distinguished_name = name
x509_extensions = code_signing
[name]
CN = Orvalune test publisher
[code_signing]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
EOF
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -config "$work/certificate.cnf" \
  -keyout "$work/key.pem" -out "$work/certificate.pem" 2>"$work/openssl.err" ||
  fail "openssl could not make the certificate: $(cat "$work/openssl.err")"
openssl rand -hex 16 >"$work/password"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/certificate.pem" -out "$work/certificate.pfx" \
  -passout "file:$work/password" 2>"$work/openssl.err" ||
  fail "openssl could not make the PFX: $(cat "$work/openssl.err")"

# make_installers <name> [NAME=value...]: the build's installers made again into
# $work/<name>/ with those settings; prints what make-installers printed.
make_installers() {
  local folder="$work/$1" setting
  shift
  mkdir -p "$folder"
  {
    cat "$SETTINGS"
    printf 'STAGE=%q\nMSI=%q\nSETUP=%q\n' "$folder/stage" "$folder/installer.msi" "$folder/setup.exe"
    for setting in "$@"; do printf '%s=%q\n' "${setting%%=*}" "${setting#*=}"; done
  } >"$folder/settings"
  "$MAKE_INSTALLERS" "$folder/settings" 2>&1
}

# signed_by_us <file>: its signature verifies against the test's certificate, over SHA-256.
signed_by_us() {
  local report
  report=$(osslsigncode verify -CAfile "$work/certificate.pem" -in "$1" 2>&1) ||
    fail "$(basename "$1") does not verify against the test's certificate: $(tail -n 3 <<<"$report" | tr '\n' ' ')"
  grep -q 'Subject: /CN=Orvalune test publisher' <<<"$report" || fail "$(basename "$1") is signed by someone else"
  grep -q 'Message digest algorithm *: SHA256' <<<"$report" || fail "$(basename "$1") is not signed over SHA-256"
}

# --- With the PFX ---------------------------------------------------------------------

output=$(make_installers pfx "SIGN_PFX=$work/certificate.pfx" "SIGN_PASSWORD_FILE=$work/password") ||
  fail "make-installers could not sign: $output"
[ "$output" = "windows-package: signed the program, the uninstaller and both installers" ] ||
  fail "make-installers said: $output"
signed_by_us "$work/pfx/stage/files/$executable"
signed_by_us "$work/pfx/setup.exe"
signed_by_us "$work/pfx/installer.msi"
# The loader keeps Microsoft's signature: the staged copy is the SDK's, byte for byte.
cmp -s "$SDK_LOADER" "$work/pfx/stage/files/WebView2Loader.dll" ||
  fail "the staged WebView2Loader.dll is not the SDK's"
# Its chain is not checked here: the machine trusts no code-signing root of Microsoft's.
loader_signer=$(osslsigncode verify -in "$SDK_LOADER" 2>&1 | grep -m1 'Subject: ' || true)
[[ $loader_signer == *"/O=Microsoft Corporation/"* ]] ||
  fail "the SDK's WebView2Loader.dll carries no signature of Microsoft's to keep"

# --- With a SIGN_COMMAND --------------------------------------------------------------

# A signing service's client stands in: it notes each path it is given, with the
# argument it was configured with, then signs with the test's key.
cat >"$work/service-sign" <<EOF
#!/usr/bin/env bash
set -euo pipefail
echo "\$1 \$(basename "\$2")" >>"$work/service.log"
osslsigncode sign -pkcs12 "$work/certificate.pfx" -readpass "$work/password" -h sha256 \\
  -in "\$2" -out "\$2.signed" >/dev/null
mv "\$2.signed" "\$2"
EOF
chmod +x "$work/service-sign"
output=$(make_installers command "SIGN_COMMAND=$work/service-sign --profile=release") ||
  fail "make-installers could not sign with SIGN_COMMAND: $output"
signed_by_us "$work/command/stage/files/$executable"
signed_by_us "$work/command/setup.exe"
signed_by_us "$work/command/installer.msi"
cmp -s "$SDK_LOADER" "$work/command/stage/files/WebView2Loader.dll" ||
  fail "SIGN_COMMAND: the staged WebView2Loader.dll is not the SDK's"
diff <(printf -- '--profile=release %s\n' "$executable" uninstall.exe setup.exe installer.msi) "$work/service.log" ||
  fail "SIGN_COMMAND was not given exactly the program, the uninstaller and both installers, in that order"

# --- Failures ---------------------------------------------------------------------------

# Each: the settings, then what the one line says. Earlier installers stand where the
# outputs go, so a failure that left them would show.
printf 'not the password\n' >"$work/wrong-password"
cat >"$work/refuses-uninstaller" <<EOF
#!/usr/bin/env bash
case \$(basename "\$1") in uninstall.exe) echo "the service refused" >&2; exit 3 ;; esac
exec "$work/service-sign" --profile=release "\$1"
EOF
chmod +x "$work/refuses-uninstaller"
failures=(
  "SIGN_PFX=$work/certificate.pfx SIGN_PASSWORD_FILE=$work/wrong-password|the password in SIGN_PASSWORD_FILE ($work/wrong-password) does not open SIGN_PFX ($work/certificate.pfx)"
  "SIGN_PFX=$work/missing.pfx SIGN_PASSWORD_FILE=$work/password|SIGN_PFX names no file: $work/missing.pfx"
  "SIGN_PFX=$work/certificate.pfx SIGN_PASSWORD_FILE=$work/missing|SIGN_PASSWORD_FILE names no file: $work/missing"
  "SIGN_PFX=$work/certificate.pfx|SIGN_PFX needs SIGN_PASSWORD_FILE"
  "SIGN_PASSWORD_FILE=$work/password|SIGN_PASSWORD_FILE is given without SIGN_PFX"
  "SIGN_PFX=$work/certificate.pem SIGN_PASSWORD_FILE=$work/password|SIGN_PFX ($work/certificate.pem) is not a PKCS#12 (.pfx) file"
  "SIGN_PFX=$work/certificate.pfx SIGN_PASSWORD_FILE=$work/password SIGN_TIMESTAMP_URL=http://127.0.0.1:9|the timestamp server SIGN_TIMESTAMP_URL (http://127.0.0.1:9) gave no timestamp"
  "SIGN_PFX=$work/certificate.pfx SIGN_PASSWORD_FILE=$work/password SIGN_COMMAND=$work/service-sign|SIGN_PFX and SIGN_COMMAND are both given"
  "SIGN_COMMAND=false|SIGN_COMMAND failed on $executable"
  "SIGN_COMMAND=true|SIGN_COMMAND ended well but $executable carries no signature"
  "SIGN_COMMAND=$work/refuses-uninstaller|SIGN_COMMAND failed on uninstall.exe: the service refused"
)
for failure in "${failures[@]}"; do
  IFS='|' read -r given expected <<<"$failure"
  mkdir -p "$work/failed"
  printf 'an earlier build\n' | tee "$work/failed/installer.msi" >"$work/failed/setup.exe"
  rm -rf "$work/failed/stage"
  status=0
  # shellcheck disable=SC2086 # one word per setting; the test's paths have no spaces
  output=$(make_installers failed $given) || status=$?
  ((status != 0)) || fail "[$given] make-installers succeeded"
  [ "$(wc -l <<<"$output")" -eq 1 ] || fail "[$given] not one line but:"$'\n'"$output"
  [[ $output == "signing: $expected"* ]] || fail "[$given] said '$output', not 'signing: $expected…'"
  for left in installer.msi setup.exe stage; do
    [ ! -e "$work/failed/$left" ] || fail "[$given] left $left behind"
  done
  echo "refused: $output"
done
left=$(find "$work/failed" -mindepth 1 -not -name settings)
[ -z "$left" ] || fail "a failed run left files: $left"

# --- Installed under wine ---------------------------------------------------------------

MSI="$work/pfx/installer.msi" SETUP="$work/pfx/setup.exe" STAGE="$work/pfx/stage" \
  SIGNED_BY="$work/certificate.pem" bash "$INSTALLERS_TEST" || fail "the signed installers failed the installers' test"

echo "PASS signing_test: $executable, the uninstaller, the MSI and the NSIS installer signed (SHA-256) with a PFX and through SIGN_COMMAND, each verified; WebView2Loader.dll kept Microsoft's signature; ${#failures[@]} ways of failing each said so in one line and left no installer; the signed installers installed and uninstalled cleanly ($((SECONDS - started)) s)"
