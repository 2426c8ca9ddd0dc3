import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { defineConfig } from '@playwright/test';
import { CHROMIUM_FLAGS, CHROMIUM_PATH } from './scripts/chromium.mjs';

// A project that has dropped its browser tests hears so in one line, not from a stack trace.
const testDir = resolve(import.meta.dirname, 'e2e');
if (!existsSync(testDir)) {
  console.error('playwright: no e2e/ folder, so there are no browser tests to run');
  process.exit(1);
}

// The browser tests start the real serving code once for the whole run; tests that need no
// server may do without the set-up file.
const serveSetup = resolve(testDir, 'serve-setup.ts');

export default defineConfig({
  testDir,
  testMatch: '**/*.spec.ts',
  globalSetup: existsSync(serveSetup) ? serveSetup : undefined,
  fullyParallel: true,
  workers: 2,
  // CI keeps the HTML report of a failed run (playwright-report/) as an artefact.
  reporter: process.env.CI ? [['list'], ['html', { open: 'never' }]] : [['list']],
  use: {
    baseURL: process.env.ORVALUNE_URL,
    viewport: { width: 1280, height: 800 },
    launchOptions: { executablePath: CHROMIUM_PATH, args: CHROMIUM_FLAGS },
  },
});
