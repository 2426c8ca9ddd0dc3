import type { EventEmitter } from 'node:events';
import { test as base, expect, type Disposable, type Page } from '@playwright/test';
import {
  START_SECONDS,
  attachToProgram,
  programFromEnvironment,
  type Attached,
} from './program.mjs';

// The `test` every browser test imports. Run by playwright.config.ts, a test gets a page of
// its own in a browser Playwright launches; run by playwright.webview.config.ts, which sets
// ORVALUNE_ATTACH before any test loads, it gets the page of a running program instead,
// started once per worker and attached to over the DevTools protocol (program.mjs).

/** The tests drive a running program's page, not a browser of their own. */
export const attached = process.env.ORVALUNE_ATTACH === '1';

const program = attached ? programFromEnvironment() : undefined;

/** The program is the real one, not Chromium standing in for it. */
export const realProgram = program?.kind === 'installed';

const attachedTest = base.extend<object, { attachedProgram: Attached }>({
  attachedProgram: [
    // Playwright reads a fixture's dependencies from this pattern: this one has none.
    // eslint-disable-next-line no-empty-pattern
    async ({}, use) => {
      const running = await attachToProgram(program!);
      await use(running);
      await running.stop();
    },
    { scope: 'worker', timeout: (START_SECONDS + 30) * 1000 },
  ],

  // The program has one page for every test of the worker: each test finds it freshly
  // started, and what a test adds to it (start-up scripts, listeners, routes) goes with
  // the test. Local storage stays: a test that needs it empty says so (clearStorage).
  page: async ({ attachedProgram }, use) => {
    const { page, origin } = attachedProgram;
    await page.goto(`${origin}/`);

    const emitter = page as unknown as EventEmitter;
    const before = new Map(emitter.eventNames().map((name) => [name, emitter.rawListeners(name)]));
    const scripts: Disposable[] = [];
    const { goto, addInitScript } = page;
    Object.assign(page, {
      // The browser's own context has no base address to read "/" against.
      goto: (url: string, options?: Parameters<Page['goto']>[1]) =>
        goto.call(page, new URL(url, origin).href, options),
      addInitScript: async (...args: Parameters<Page['addInitScript']>) => {
        const script = await addInitScript.apply(page, args);
        scripts.push(script);
        return script;
      },
    });

    try {
      await use(page);
    } finally {
      Reflect.deleteProperty(page, 'goto');
      Reflect.deleteProperty(page, 'addInitScript');
      for (const script of scripts) await script.dispose();
      for (const name of emitter.eventNames()) {
        const kept = before.get(name) ?? [];
        for (const listener of emitter.rawListeners(name)) {
          if (!kept.includes(listener)) emitter.off(name, listener as (...args: unknown[]) => void);
        }
      }
      await page.unrouteAll({ behavior: 'ignoreErrors' });
    }
  },
});

export const test = (attached ? attachedTest : base) as typeof base;
export { expect };

/**
 * Empties local storage before a test that needs nothing stored. A launched browser gives
 * every test a context of its own, with nothing stored; the attached program keeps its
 * storage from test to test, and its page is on the application origin when a test begins.
 */
export async function clearStorage(page: Page): Promise<void> {
  if (attached) await page.evaluate(() => localStorage.clear());
}
