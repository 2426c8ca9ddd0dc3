#!/usr/bin/env bash
# An adopter's first hour, as the README's "Make it yours" tells it: in a copy of the
# project, every part of the identity renamed to names that share no letter with the
# current ones, the demonstration board removed with scripts/remove-demo, one npm
# dependency put to use on the starter page (which brings a WOFF2 font and a picture that
# Brotli cannot shrink of its own), then the renamed starter built with `make build` and
# its own suites run, all of which must pass: lint, the host's CTest with identity.rename
# (which renames it once more), Vitest and Playwright, launched and attached to Chromium
# as a running program.
#
# Left out as proving nothing new over the project's own run: clang-tidy (the C++ is the
# same), the sanitizer and fuzz builds (the serving core is the same), the Windows suites
# (they take the identity from the same CMake values, and cost a cross-build), and the
# copy's window and package tests, which identity.rename runs on its own renamed copy.
#
# Environment: SOURCE_DIR (the project, with its node_modules installed) and SCRATCH_DIR
# (a folder of the build, where the copy is made and removed again).
. "$(dirname "$0")/../gtk/lib.sh"
. "$(dirname "$0")/../identity/rename.sh"

command -v git >/dev/null || fail "git is needed to list the project's files (apt-get install git)"
[ -d "${SOURCE_DIR:?}/node_modules" ] || fail "no $SOURCE_DIR/node_modules: install it first (make bootstrap)"
copy=$(mktemp -d -p "${SCRATCH_DIR:?}" adopter.XXXXXX)
trap 'cleanup; rm -rf "$copy"' EXIT
src="$copy/src"
mkdir -p "$src"

# The project's files as they are now, tracked or new, in a Git checkout of its own, as
# an adopter's clone is; the npm packages are the project's own, linked rather than
# installed again.
git -C "$SOURCE_DIR" ls-files -z --cached --others --exclude-standard |
  tar -C "$SOURCE_DIR" --null -T - --ignore-failed-read -cf - 2>"$work/copy.err" |
  tar -C "$src" -xf - || fail "could not copy the project: $(cat "$work/copy.err")"
ln -s "$SOURCE_DIR/node_modules" "$src/node_modules"
git_in_copy() { git -C "$src" -c user.name=Adopter -c user.email=adopter@example.invalid "$@"; }
{ git_in_copy init -q && git_in_copy add -A && git_in_copy commit -qm "The starter as cloned"; } \
  >"$work/git.out" 2>&1 || fail "could not commit the copy: $(cat "$work/git.out")"

# Step one, the rename. None of these names has a letter of the current names (orvalune),
# and the title has an apostrophe and an accent.
package=sticky-bits version=7.8.9 description='Sticky bits for the day'
product='Sticky Bits' identifier=dk.mitch.stickybits executable=stickybits
title="Mitch's Stícky Bits" summary='Short notes in one window'
long_description="Sticky Bits keeps the day's notes & lists <in one window>, offline: text long enough to take more than one line in the package's description."
maintainer_name='Mitch Smith' maintainer_email=mitch@sticky.biz publisher='Mitch Smith'
categories='Utility'
rename_identity "$src"

# Step two, the removal, which must refuse while it would lose work: a changed file of the
# board, and a new file in one of its folders. It touches nothing then.
cd "$src"
for change in "web/views/TaskCard.tsx|// mine" "web/model/mine.ts|mine"; do
  file=${change%%|*}
  echo "${change#*|}" >>"$file"
  status=0
  scripts/remove-demo >"$work/refused.out" 2>&1 || status=$?
  ((status != 0)) || fail "remove-demo went ahead with uncommitted work in $file"
  if (($(wc -l <"$work/refused.out") != 1)) || ! grep -qF "$file" "$work/refused.out"; then
    fail "remove-demo's refusal is not one line naming $file: $(cat "$work/refused.out")"
  fi
  if [ ! -d web/model ] || [ ! -d e2e ]; then fail "remove-demo removed files while refusing"; fi
  # Only the board's folders: the rename above is the adopter's own uncommitted work.
  git_in_copy checkout -q -- web && git_in_copy clean -qfd -- web
done
scripts/remove-demo >"$work/remove.out" 2>&1 || fail "remove-demo failed: $(cat "$work/remove.out")"
for gone in web/model web/state web/views web/styles bench/board host/tests/board-window \
  host/tests/adopter host/bench/budget_test.cpp scripts/screenshots scripts/starter-page; do
  [ ! -e "$gone" ] || fail "remove-demo left $gone"
done
! grep -n starter-page tsconfig.json || fail "tsconfig.json still names the starter's folder"
! scripts/remove-demo >"$work/again.out" 2>&1 || fail "remove-demo ran a second time"
grep -q 'already removed' "$work/again.out" || fail "a second remove-demo says: $(cat "$work/again.out")"

# The adopter's first dependency: zod, a schema library, reads the list the page keeps in
# local storage. It is taken from the project's node_modules, which the copy links and
# where it already is (the lint tooling uses it), so the test needs no registry; the lock
# file stays as it is, since a changed one would have the copy's bootstrap run npm ci in
# the shared node_modules. A browser test of the adopter's own proves it works under the
# policy, which refuses what zod would otherwise try: compiling a parser with new Function.
node -e '
  const fs = require("fs");
  const manifest = JSON.parse(fs.readFileSync("package.json", "utf8"));
  const { version } = JSON.parse(fs.readFileSync("node_modules/zod/package.json", "utf8"));
  manifest.dependencies.zod = version;
  fs.writeFileSync("package.json", JSON.stringify(manifest, null, 2) + "\n");
' || fail "could not add zod to package.json"
cat >web/kept.ts <<'EOF'
import { z } from 'zod';

// The policy refuses new Function, with which zod would compile its parsers.
z.config({ jitless: true });

const KeptList = z.array(z.object({ title: z.string().min(1) }));

/** The books kept in local storage, or none when what is kept is not such a list. */
export function keptTitles(text: string | null): string[] {
  try {
    const parsed = KeptList.safeParse(JSON.parse(text ?? '[]'));
    return parsed.success ? parsed.data.map((book) => book.title) : [];
  } catch {
    return [];
  }
}
EOF
cat >web/main.tsx <<'EOF'
import './styles.css';
import { App } from './App';
import { keptTitles } from './kept';
import { mountApp } from './mount';

document.documentElement.dataset.kept = String(keptTitles(localStorage.getItem('books')).length);
mountApp(App);
EOF
cat >e2e/kept.spec.ts <<'EOF'
import { expect, test } from '@playwright/test';

test('the kept list is read through the dependency, under the policy', async ({ page }) => {
  const errors: string[] = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      console.error(`refused by ${event.violatedDirective}: ${event.blockedURI}`);
    });
  });
  await page.goto('/');
  for (const [kept, count] of [
    ['[{"title":"Iracema"},{"title":"Dom Casmurro"}]', '2'],
    ['[{"title":""}]', '0'],
    ['not a list', '0'],
  ]) {
    await page.evaluate((text) => localStorage.setItem('books', text), kept);
    await page.reload();
    await expect(page.locator('html')).toHaveAttribute('data-kept', count);
  }
  expect(errors).toEqual([]);
});
EOF

# The renamed starter, built as an adopter builds it, and its suites.
started_at=$(now)
run() {
  local name=$1
  shift
  "$@" >"$work/$name.out" 2>&1 || fail "$name failed in the renamed starter: $(tail -40 "$work/$name.out")"
}
run build make build
built_after=$(seconds_since "$started_at")
[ -x "build/host/$executable" ] || fail "make build made no build/host/$executable"
[ -z "$(ctest --test-dir build -N -L board | grep 'Test *#' || true)" ] ||
  fail "the board's tests are still registered: $(ctest --test-dir build -N -L board)"
run lint env BUILD=build scripts/lint clang-format shellcheck prettier eslint tsc
run vitest npx vitest run
run playwright npx playwright test
grep -q 'kept.spec.ts' "$work/playwright.out" || fail "Playwright did not run the adopter's own test"
# The font and the picture, compressed already, are packed as they are.
for asset in starter-serif.woff2 starter-picture.png; do
  grep -qF "\"/assets/$asset\", Storage::Raw" build/host/generated/orvalune_assets.cpp ||
    fail "$asset is not packed as it is: $(grep -F "\"/assets/$asset\"," build/host/generated/orvalune_assets.cpp)"
done
run webview npm run test:webview
run ctest ctest --test-dir build --output-on-failure --parallel 2 -LE '^(window|package|adopter)$'
grep -q '^identity.rename' <(ctest --test-dir build -N -LE '^(window|package|adopter)$' | sed 's/.*: //') ||
  fail "the renamed starter's CTest run has no identity.rename"

summary() { sed 's/\x1b\[[0-9;]*m//g' "$work/$1.out" | grep -m1 -E "$2" | sed 's/^ *//'; }
pass "renamed and removed; make build in ${built_after} s; $(summary lint '^lint: passed');" \
  "vitest $(summary vitest '^ *Tests '); playwright $(summary playwright '^ *[0-9]+ passed');" \
  "attached $(summary webview '^ *[0-9]+ passed');" \
  "ctest $(summary ctest 'tests passed')"
