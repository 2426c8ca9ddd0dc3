import { expect, test } from '@playwright/test';
import { spawn, type ChildProcess } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { createInterface } from 'node:readline';

// The same attempts the real-window test makes in WebKitGTK, so both engines are held to
// one table (see the probe for what it tries and what it expects).
const windowTests = resolve(import.meta.dirname, '../host/tests/window');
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

let server: ChildProcess;
let otherOrigin: string;
const reached: string[] = [];

test.beforeAll(async () => {
  server = spawn('node', [resolve(windowTests, 'other_origin.mjs')], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const lines = createInterface({ input: server.stdout! });
  otherOrigin = await new Promise<string>((done, fail) => {
    server.once('error', fail);
    lines.once('line', (line) => done(line.replace(/^listening on /, '')));
  });
  lines.on('line', (line) => reached.push(line));
});

test.afterAll(() => {
  server.kill();
});

test('everything the policy forbids is refused by its own directive, and the board still works', async ({
  page,
}) => {
  await page.goto('/');
  expect(new URL(otherOrigin).origin).not.toBe(new URL(page.url()).origin);

  // Plain JavaScript shared with the window test, so it goes in as text; what it creates
  // and calls is the page's own and under the page's policy.
  const problems = await page.evaluate(
    `(async (otherOrigin, stillWorks) => {\n${probe}\n})(${JSON.stringify(otherOrigin)}, ${useBoard})`,
  );

  expect(problems).toEqual([]);
  // The other origin answers everything: nothing reached it, so nothing was a network error.
  expect(reached).toEqual([]);
});
