import { createHash } from 'node:crypto';
import { attached, expect, test } from './attach/fixtures';
import { differencesFromConfigured } from './content-security-policy';

test.skip(
  attached,
  'reads the entry document as the network hands it to a browser of its own; attached, attach/policy.spec.ts checks the policy from inside the page',
);

test('the entry document loads its script and style under the policy', async ({ page }) => {
  const failed: string[] = [];
  page.on('requestfailed', (request) => failed.push(request.url()));
  const response = await page.goto('/');
  const policy = response?.headers()['content-security-policy'];
  expect(policy).toBeDefined();
  await expect(page.locator('#root')).not.toBeEmpty();
  const script = await page.locator('script[type="module"]').getAttribute('src');
  const served = await page.request.get(new URL(script!, response!.url()).href);
  const digest = createHash('sha256')
    .update(await served.body())
    .digest('base64');
  expect(differencesFromConfigured(policy!, digest)).toEqual([]);
  const sheets = await page.evaluate(() => document.styleSheets.length);
  expect(sheets).toBeGreaterThan(0);
  expect(failed).toEqual([]);
});

test('an inline script added to the document does not run', async ({ page }) => {
  await page.goto('/');
  const violation = page.waitForEvent('console', (message) =>
    /Content Security Policy/.test(message.text()),
  );
  await page.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'window.__inlineRan = true;';
    document.body.append(script);
  });
  await violation;
  expect(
    await page.evaluate(() => (window as { __inlineRan?: boolean }).__inlineRan),
  ).toBeUndefined();
});
