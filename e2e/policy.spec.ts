import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { expect, test } from './attach/fixtures';
import { startOtherOrigin, type OtherOrigin } from './other-origin';

// The same attempts the real-window test makes in WebKitGTK, so both engines are held to
// one table (see the probe for what it tries and what it expects).
const windowTests = resolve(import.meta.dirname, '../host/tests/gtk');
const probe = readFileSync(resolve(windowTests, 'policy.probe.js'), 'utf8');

// The board in use after the attempts, as the probe's `stillWorks`: open a project, complete
// a card. Text, like the probe, since it runs in the page.
const useBoard = `async (until) => {
  if (!(await until(() => document.querySelector('.board-nav button')))) return 'no sidebar rendered';
  const project = [...document.querySelectorAll('.board-nav button')].find(
    (button) => button.textContent.trim() === 'Produto',
  );
  if (!project) return 'no project "Produto" in the sidebar';
  project.click();
  if (!(await until(() => document.querySelector('.card:not(.done)')))) return 'no open card on the board';
  const card = document.querySelector('.card:not(.done)');
  card.querySelector('.card-complete').click();
  if (!(await until(() => card.classList.contains('done')))) return 'a card did not complete';
  return null;
}`;

let other: OtherOrigin;

test.beforeAll(async () => {
  other = await startOtherOrigin();
});

test.afterAll(async () => {
  await other.stop();
});

test('everything the policy forbids is refused by its own directive, and the board still works', async ({
  page,
}) => {
  await page.goto('/');
  expect(new URL(other.origin).origin).not.toBe(new URL(page.url()).origin);

  // Plain JavaScript shared with the window test, so it goes in as text; what it creates
  // and calls is the page's own and under the page's policy.
  const problems = await page.evaluate(
    `(async (otherOrigin, stillWorks) => {\n${probe}\n})(${JSON.stringify(other.origin)}, ${useBoard})`,
  );

  expect(problems).toEqual([]);
  // The other origin answers everything: nothing reached it, so nothing was a network error.
  expect(other.reached).toEqual([]);
});
