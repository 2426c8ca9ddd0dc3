// A board at scale against the demonstration board, in Chromium: from pressing a card's
// completion button, and from opening a project, to the next painted frame. The shipped
// front end (orvalune-serve) gives the demonstration project; the benchmark build
// (orvalune-serve-board, bench/board/vite.config.ts) the project of 10,000 cards.
// Every run's time goes to the file named by ORVALUNE_BENCH_BOARD_OUT for bench/run.mjs.

import { expect, test, type Page } from '@playwright/test';
import { spawn, type ChildProcess } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { LARGE_PROJECT_CARDS, LARGE_PROJECT_TITLE } from './large-board.ts';

const DEMO_PROJECT_TITLE = 'Produto';
const OPEN_RUNS = 7;
const TOGGLE_RUNS = 15;

const servers: ChildProcess[] = [];
const results: Record<string, unknown> = {};

async function serve(binary: string): Promise<string> {
  const server = spawn(binary, ['--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  servers.push(server);
  const firstLine = await new Promise<string>((done, fail) => {
    server.once('error', fail);
    createInterface({ input: server.stdout! }).once('line', done);
  });
  const match = /^listening on (http:\/\/127\.0\.0\.1:\d+)$/.exec(firstLine);
  if (!match) throw new Error(`${binary}: ${firstLine}`);
  return match[1];
}

/**
 * Runs `press` and resolves with the time from its click event to the next painted frame:
 * a message posted from the frame's animation callback is delivered once that frame has
 * been painted. The click's own timestamp leaves Playwright's checks before it out.
 */
async function clickToNextPaint(page: Page, press: () => Promise<void>): Promise<number> {
  await page.evaluate(() => {
    const timed = window as unknown as { orvalunePaint?: Promise<number> };
    timed.orvalunePaint = new Promise((done) => {
      addEventListener(
        'click',
        (event) => {
          requestAnimationFrame(() => {
            const channel = new MessageChannel();
            channel.port1.onmessage = () => done(performance.now() - event.timeStamp);
            channel.port2.postMessage(null);
          });
        },
        { capture: true, once: true },
      );
    });
  });
  await press();
  return page.evaluate(() => (window as unknown as { orvalunePaint: Promise<number> }).orvalunePaint);
}

const projectButton = (page: Page, title: string) =>
  page.locator('nav.board-nav button', { has: page.locator('.nav-label', { hasText: title }) }).first();
const homeButton = (page: Page) => page.locator('aside.sidebar .nav-item').first();
const heading = (page: Page) => page.locator('main h1');

async function measureBoard(page: Page, address: string, title: string) {
  await page.goto(address);
  await expect(heading(page)).toHaveText('Seus projetos');

  const opens: number[] = [];
  for (let run = 0; run < OPEN_RUNS; run += 1) {
    opens.push(await clickToNextPaint(page, () => projectButton(page, title).click()));
    await expect(heading(page)).toHaveText(title);
    if (run < OPEN_RUNS - 1) {
      await homeButton(page).click();
      await expect(heading(page)).toHaveText('Seus projetos');
    }
  }
  const cards = await page.locator('article.card').count();

  // The first card of the sprint column, done and undone in turn; it never moves.
  const complete = page.locator('section.column[data-column-type="sprint"] .card-complete').first();
  const toggles: number[] = [];
  for (let run = 0; run < TOGGLE_RUNS; run += 1) {
    const pressed = await complete.getAttribute('aria-pressed');
    toggles.push(await clickToNextPaint(page, () => complete.click()));
    await expect(complete).not.toHaveAttribute('aria-pressed', pressed!);
  }
  return { cards, open: opens, toggle: toggles };
}

test.afterAll(() => {
  for (const server of servers) server.kill();
  const out = process.env.ORVALUNE_BENCH_BOARD_OUT;
  if (out) writeFileSync(out, JSON.stringify(results, null, 2));
});

test('the demonstration project', async ({ page }) => {
  const address = await serve(process.env.ORVALUNE_SERVE ?? 'build/host/orvalune-serve');
  results.demo = await measureBoard(page, address, DEMO_PROJECT_TITLE);
});

test('the project of 10,000 cards among 100 projects', async ({ page }) => {
  const address = await serve(
    process.env.ORVALUNE_SERVE_BOARD ?? 'build/host/bench/orvalune-serve-board',
  );
  const large = await measureBoard(page, address, LARGE_PROJECT_TITLE);
  expect(large.cards).toBe(LARGE_PROJECT_CARDS);
  results.large = large;
});

test("the dashboard's summaries stay as they are on renders that keep the projects", async ({
  page,
}) => {
  const address = await serve(
    process.env.ORVALUNE_SERVE_BOARD ?? 'build/host/bench/orvalune-serve-board',
  );
  await page.goto(address);
  await expect(heading(page)).toHaveText('Seus projetos');
  const runs = () => page.evaluate(() => (window as { orvaluneSummaryRuns?: number }).orvaluneSummaryRuns ?? 0);
  const before = await runs();
  expect(before).toBeGreaterThan(0);

  // Each of these renders App and the dashboard again, with the same project list.
  await page.locator('aside.sidebar .sidebar-collapse').click();
  await page.locator('aside.sidebar .sidebar-collapse').click();
  await page.locator('aside.sidebar .sidebar-bottom .nav-item').click();
  await page.getByRole('dialog').getByRole('button', { name: 'Fechar' }).click();
  await page.locator('aside.sidebar .theme-switch, aside.sidebar [aria-label="Alternar tema"]').first().click();

  const rerun = (await runs()) - before;
  results.summaryReruns = rerun;
  expect(rerun).toBe(0);
});
