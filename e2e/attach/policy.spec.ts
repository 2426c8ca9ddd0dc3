import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import type { Page } from '@playwright/test';
import { startOtherOrigin, type OtherOrigin } from '../other-origin';
import { directives } from '../content-security-policy';
import { attached, expect, realProgram, test } from './fixtures';

// The page as the running program holds it, seen from inside: the policy the program sends
// with it, what that policy refuses, and what the window does with addresses off its origin.

test.skip(!attached, 'about the running program: the launched suite has serving.spec.ts');

const OUTSIDE = 'https://example.invalid/orvalune-attached-test';

let other: OtherOrigin;

test.beforeAll(async () => {
  other = await startOtherOrigin();
});

test.afterAll(async () => {
  await other.stop();
});

/** Keeps every policy violation of the page's documents from their first script on. */
async function recordViolations(page: Page): Promise<() => Promise<string[]>> {
  await page.addInitScript(() => {
    const seen: string[] = [];
    Object.assign(window, { policyViolations: seen });
    document.addEventListener('securitypolicyviolation', (event) =>
      seen.push(`${event.violatedDirective} ${event.blockedURI}`),
    );
  });
  return () => page.evaluate(() => (window as { policyViolations?: string[] }).policyViolations!);
}

test('the page starts with no console error and no policy violation', async ({ page }) => {
  const errors: string[] = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  const violations = await recordViolations(page);

  await page.goto('/');
  await page.waitForLoadState('load');
  expect(await violations()).toEqual([]);
  await expect(page.locator('#root')).not.toBeEmpty();
  expect(errors).toEqual([]);
});

test("what the page fetches from its origin carries the policy, naming its script's digest", async ({
  page,
}) => {
  await page.goto('/');
  const { policy, digest } = await page.evaluate(async () => {
    const response = await fetch('/');
    const script = document.querySelector<HTMLScriptElement>('script[type="module"]')!;
    const body = await (await fetch(script.src)).arrayBuffer();
    const sha256 = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
    return {
      policy: response.headers.get('content-security-policy'),
      digest: btoa(String.fromCharCode(...sha256)),
    };
  });
  // The program's policy, whatever a product configures, allows the script it serves.
  expect(directives(policy ?? '').get('script-src')).toContain(`'sha256-${digest}'`);
});

test('an inline script added to the page does not run', async ({ page }) => {
  const violations = await recordViolations(page);
  await page.goto('/');
  await page.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'window.inlineScriptRan = true;';
    document.body.append(script);
  });
  await expect.poll(violations).toEqual([expect.stringMatching(/^script-src(-elem)? inline$/)]);
  expect(await page.evaluate(() => 'inlineScriptRan' in window)).toBe(false);
});

test('a fetch to another origin is refused before it leaves the page', async ({ page }) => {
  const violations = await recordViolations(page);
  await page.goto('/');
  const outcome = await page.evaluate(async (address) => {
    try {
      await fetch(address);
      return 'answered';
    } catch (error) {
      return (error as Error).name;
    }
  }, `${other.origin}/data.json`);
  expect(outcome).toBe('TypeError');
  expect(await violations()).toEqual([`connect-src ${other.origin}/data.json`]);
  expect(other.reached).toEqual([]);
});

// Only the program's navigation policy tells these apart from a browser tab: Chromium follows
// the link and opens the window, as a browser should.
test.describe('off the origin, the window stays as it is', () => {
  test.skip(
    !realProgram,
    "Chromium follows links and opens windows; only the program's navigation policy hands them out",
  );

  // What an address handed out opens, the default browser, would stay on the CI runner's
  // desktop for the rest of the job and take the foreground from the window the keys story
  // types into: each test ends the browsers that started during it, and no other process.
  const BROWSERS = ['msedge.exe', 'chrome.exe', 'firefox.exe'];
  async function browserProcesses(): Promise<Set<string>> {
    if (process.platform !== 'win32') return new Set();
    const { stdout } = await promisify(execFile)('tasklist', ['/FO', 'CSV', '/NH']);
    const running = stdout
      .split(/\r?\n/)
      .map((line) => line.split('","').map((cell) => cell.replace(/"/g, '')));
    return new Set(
      running.filter(([image]) => BROWSERS.includes(image.toLowerCase())).map(([, pid]) => pid),
    );
  }
  let browsersBefore = new Set<string>();
  test.beforeEach(async () => {
    browsersBefore = await browserProcesses();
  });
  test.afterEach(async () => {
    if (process.platform !== 'win32') return;
    // A browser starts a while after the hand-out, if at all (the test proves nothing by it).
    let started: string[] = [];
    for (let waited = 0; waited < 10_000 && started.length === 0; waited += 500) {
      started = [...(await browserProcesses())].filter((pid) => !browsersBefore.has(pid));
      if (started.length === 0) await new Promise((done) => setTimeout(done, 500));
    }
    for (const pid of started) {
      // Already gone with its parent's tree is as good as ended.
      await promisify(execFile)('taskkill', ['/PID', pid, '/T', '/F']).catch(() => undefined);
    }
  });

  /** Adds a control over everything on the page, so that nothing of the page covers it. */
  async function addControl(page: Page, tag: 'a' | 'button', setUp: string): Promise<void> {
    await page.evaluate(
      ([name, script]) => {
        const control = document.createElement(name);
        control.id = 'attached-test-control';
        control.textContent = 'fora';
        Object.assign(control.style, {
          position: 'fixed',
          top: '0',
          left: '0',
          zIndex: '2147483647',
        });
        // The policy refuses inline handlers; a listener added from here is the page's own.
        if (name === 'a') control.setAttribute('href', script);
        else control.addEventListener('click', () => window.open(script));
        // Gone on any reload: its absence afterwards would say the page was replaced.
        Object.assign(window, { sameDocument: true });
        document.body.append(control);
      },
      [tag, setUp] as const,
    );
  }

  async function stayed(page: Page, origin: string): Promise<void> {
    // Nothing is to happen, so there is no event to wait for: give a navigation time to start.
    await page.waitForTimeout(2_000);
    expect(new URL(page.url()).origin).toBe(origin);
    expect(await page.evaluate(() => 'sameDocument' in window)).toBe(true);
  }

  test('a link to an outside address is handed out, and the page stays', async ({ page }) => {
    await page.goto('/');
    const origin = new URL(page.url()).origin;
    await addControl(page, 'a', OUTSIDE);
    await page.locator('#attached-test-control').click();
    await stayed(page, origin);
  });

  for (const [where, address] of [
    ['an outside address', OUTSIDE],
    ['an address on the origin', '/'],
  ]) {
    test(`window.open of ${where} opens no second window`, async ({ page }) => {
      await page.goto('/');
      const origin = new URL(page.url()).origin;
      const popups: string[] = [];
      page.on('popup', (popup) => popups.push(popup.url()));
      await addControl(page, 'button', address);
      await page.locator('#attached-test-control').click();
      await stayed(page, origin);
      expect(popups).toEqual([]);
      const session = await page.context().newCDPSession(page);
      const { targetInfos } = await session.send('Target.getTargets');
      await session.detach();
      expect(targetInfos.filter((target) => target.type === 'page')).toHaveLength(1);
    });
  }
});
