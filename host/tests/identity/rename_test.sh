#!/usr/bin/env bash
# The product renamed where its identity is written, the top CMakeLists.txt (and npm's copy
# of the package name and version in package.json), and nowhere else: a copy of the project
# so renamed builds, the host's own tests and the install and package test pass on it with
# the new names, and none of the current names is left in the executable or in what is
# installed and packaged. The current names are read from the build, so the test holds in
# a product already renamed from this one.
#
# Environment: SOURCE_DIR (the project, whose front end is already built into dist/),
# IDENTITY (the build's identity.env) and SCRATCH_DIR (a folder of the build, where the
# copy is made and removed again).
. "$(dirname "$0")/../gtk/lib.sh"
. "$(dirname "$0")/rename.sh"

copy=$(mktemp -d -p "$SCRATCH_DIR" rename.XXXXXX)
trap 'cleanup; rm -rf "$copy"' EXIT
src="$copy/src"
mkdir -p "$src"

# What must not be found in the renamed build: the current identifier, its resource path,
# the product name and title, the description, the maintainer and the mail domain, and the
# publisher.
[ -f "${IDENTITY:?}" ] || fail "no $IDENTITY: configure the build first"
# shellcheck source=/dev/null  # written by CMake
. "$IDENTITY"
readonly old_executable=${EXECUTABLE:?}
readonly old_names=("$IDENTIFIER" "${IDENTIFIER//.//}" "$PRODUCT_NAME" "$WINDOW_TITLE" "$DESCRIPTION"
  "$MAINTAINER_NAME" "${MAINTAINER_EMAIL#*@}" "$PUBLISHER")

# The new identity: the first of two in which none of the current names is found. The
# title and name hold a space, a letter outside ASCII and characters that mean something
# in a regular expression.
lousa() {
  package=lousa-agil product='Lousa Ágil' identifier=org.example.lousa executable=lousa
  title="Lousa Ágil (quadro d'equipe)" version=2.3.4 description='Quadro da Lousa Ágil'
  summary='Quadro de tarefas numa janela' long_description="A Lousa Ágil põe os projetos & as tarefas <de hoje> num quadro d'equipe, \
numa janela só, sem rede e sem arquivos: texto longo o bastante para ir em mais de uma linha."
  maintainer_name='Equipe da Lousa' maintainer_email=equipe@lousa.example publisher='Editora Lousa'
  categories='Education Utility'
}
caderno() {
  package=caderno-ceu product='Caderno Céu' identifier=net.example.caderno executable=caderno
  title="Caderno Céu (notas d'hoje)" version=3.4.5 description='Notas do Caderno Céu'
  summary='Notas soltas numa janela' long_description="O Caderno Céu guarda as notas & os lembretes <de agora> numa janela só, \
sem rede e sem arquivos: texto longo o bastante para ir em mais de uma linha."
  maintainer_name='Gente do Caderno' maintainer_email=gente@caderno.example publisher='Casa Caderno'
  categories='Utility'
}
for candidate in lousa caderno ''; do
  [ -n "$candidate" ] || fail "both new identities contain a current name: ${old_names[*]}"
  "$candidate"
  clash=
  for name in "${old_names[@]}"; do
    [[ "$package $product $identifier $executable $title $description $summary $long_description $maintainer_name $maintainer_email $publisher" != *"$name"* ]] || clash=$name
  done
  [ -n "$clash" ] || break
done

# The project's files as they are now, tracked or new, with the front end already built
# and its packages' notices: renaming changes nothing in them, and building them again
# would need the npm packages.
command -v git >/dev/null || fail "git is needed to list the project's files (apt-get install git)"
for built in dist/index.html dist-notices/web.json; do
  [ -f "$SOURCE_DIR/$built" ] || fail "no $SOURCE_DIR/$built: build the front end first (make web)"
done
git -C "$SOURCE_DIR" ls-files -z --cached --others --exclude-standard |
  tar -C "$SOURCE_DIR" --null -T - --ignore-failed-read -cf - 2>"$work/copy.err" |
  tar -C "$src" -xf - || fail "could not copy the project: $(cat "$work/copy.err")"
cp -r "$SOURCE_DIR/dist" "$SOURCE_DIR/dist-notices" "$src/"

rename_identity "$src"

# The programs the host's tests and the package test run, and nothing else of the project.
started_at=$(now)
(cd "$src" && cmake --preset release) >"$work/configure.out" 2>&1 ||
  fail "configuring the renamed copy failed: $(tail -20 "$work/configure.out")"
cmake --build "$src/build" --target host-test-programs >"$work/build.out" 2>&1 ||
  fail "building the renamed copy failed: $(tail -30 "$work/build.out")"
built_after=$(seconds_since "$started_at")

[ -x "$src/build/host/$executable" ] || fail "no executable named $executable: $(ls "$src/build/host")"
[ ! -e "$src/build/host/$old_executable" ] || fail "the renamed build still made an executable named $old_executable"

# The tests read the names from the build's configuration: make sure it handed them the new
# ones, so a pass below is a pass under the new identity.
environments=$(ctest --test-dir "$src/build" -L '^(window|package)$' --show-only=json-v1 |
  node -e '
    let text = "";
    process.stdin.on("data", (chunk) => (text += chunk)).on("end", () => {
      for (const test of JSON.parse(text).tests)
        for (const property of test.properties ?? [])
          if (property.name === "ENVIRONMENT") console.log(property.value.join("\n"));
    });') || fail "cannot read the renamed build's tests"
for expected in "WINDOW_TITLE=$title" "PRODUCT_NAME=$product" "IDENTIFIER=$identifier" \
  "EXECUTABLE=$executable" "PACKAGE_NAME=$package" "VERSION=$version" \
  "SUMMARY=$summary" "LONG_DESCRIPTION=$long_description" "MAINTAINER_NAME=$maintainer_name" \
  "MAINTAINER_EMAIL=$maintainer_email" "DESKTOP_CATEGORIES=$categories"; do
  grep -qxF "$expected" <<<"$environments" || fail "no test of the renamed build is given $expected"
done

ctest --test-dir "$src/build" -L '^(window|package)$' --no-tests=error --parallel 2 \
  --output-on-failure >"$work/ctest.out" 2>&1 ||
  fail "the host's tests failed on the renamed copy: $(grep -E '^(FAIL|.*\*\*\*Failed|.*Timeout)' "$work/ctest.out")
$(tail -40 "$work/ctest.out")"
summary=$(grep -m1 'tests passed' "$work/ctest.out")

# None of the old names is left where a user or the desktop could see it: the executable's
# strings (the page itself is compressed and keeps its own texts), and the names and
# contents of the installed files, read through gzip where compressed (the manual page,
# the changelog). The copyright file is the one exception: it carries LICENSE, whose
# notice of the original authors the licence asks every copy to keep.
prefix="$work/prefix"
cmake --install "$src/build" --prefix "$prefix" >"$work/install.out" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.out")"
for name in "${old_names[@]}"; do
  found=$(strings -a "$src/build/host/$executable" | grep -F "$name" | head -3 || true)
  [ -z "$found" ] || fail "the renamed executable still holds '$name': $found"
  found=$(
    find "$prefix" -name "*$name*"
    find "$prefix" -type f -not -name "$executable" -not -name copyright -print0 |
      while IFS= read -r -d '' file; do
        if gzip -dcf "$file" | grep -F "$name" >/dev/null; then echo "$file"; fi
      done
  )
  [ -z "$found" ] || fail "the renamed installation still names '$name': $found"
done

pass "renamed in CMakeLists.txt alone; built in ${built_after} s; $summary under the new names; no old name left"
